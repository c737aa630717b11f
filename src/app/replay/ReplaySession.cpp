/*
 * Builds the replay side of one program run through a fixed order of calls: prepare() chooses
 * playback when a replay path is given, setUpWorld() fixes files and clock, wrap() makes the
 * player or recorder, and delegate() then returns it or the plain game. setUpWorld() has to
 * precede wrap(), because it fills in the header that wrap() hands to the recorder. With neither
 * path given, the steps pass through and finish() returns the backend's code unchanged.
 */
#include "app/replay/ReplaySession.h"

#include "app/LaunchOptions.h"
#include "app/replay/ReplayClock.h"
#include "app/replay/ReplayFile.h"
#include "engine/platform/Clock.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <cstdio>

bool ReplaySession::prepare(const LaunchOptions& options, std::string& error) {
    m_recordPath = options.recordPath;
    m_replayPath = options.replayPath;
    if (m_replayPath.empty()) {
        return true;
    }
    if (!ReplayFile::load(m_replayPath, m_replay, error)) {
        error = "replay " + error;
        return false;
    }
    // Set only after a successful load, so getPlayback() never hands out a replay that failed to
    // read.
    m_playback = true;
    return true;
}

bool ReplaySession::checkConfiguration(const std::string& configurationDigest, std::string& error) const {
    if (m_playback && m_replay.configurationDigest != configurationDigest) {
        error = "replay " + m_replayPath + ": recorded with another game configuration (" +
                m_replay.configurationDigest + ", this build has " + configurationDigest + ")";
        return false;
    }
    return true;
}

bool ReplaySession::setUpWorld(const std::string& dataFolder, Replay& header, std::string& error) {
    namespace fs = std::filesystem;
    if (m_playback) {
        for (const auto& [name, text] : m_replay.dataFiles) {
            // Names are plain (the reader refuses paths): every file lands in the folder.
            std::ofstream out(fs::path(dataFolder) / name, std::ios::binary | std::ios::trunc);
            out << text;
            // Closing flushes the buffer, so the check below also catches a write that fails only
            // at that point, as on a full disk.
            out.close();
            if (!out) {
                error = "replay " + m_replayPath + ": cannot write its data file " + name;
                return false;
            }
        }
        engine::Clock::setSource(std::make_shared<ReplayClock>(m_replay.clockStart, m_replay.utcOffset));
        return true;
    }
    if (m_recordPath.empty()) {
        return true;
    }
    std::error_code failed;
    for (const fs::directory_entry& entry : fs::directory_iterator(dataFolder, failed)) {
        const std::string name = entry.path().filename().string();
        // Logs the game only appends to decide nothing; they stay out.
        if (!entry.is_regular_file(failed) || entry.path().extension() == kLogExtension ||
            !ReplayFile::isPlainFileName(name)) {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        header.dataFiles.emplace_back(name, text.str());
    }
    // directory_iterator promises no order; sorting by name makes the same folder give the same
    // list each time.
    std::sort(header.dataFiles.begin(), header.dataFiles.end());
    // The session being recorded switches to a ReplayClock with the same start and offset that a
    // playback will later take from the file, so both read the time from the same kind of source.
    header.clockStart = engine::Clock::nowMicroseconds();
    header.utcOffset = ReplayClock::localUtcOffset();
    engine::Clock::setSource(std::make_shared<ReplayClock>(header.clockStart, header.utcOffset));
    return true;
}

bool ReplaySession::wrap(engine::ApplicationDelegate& game, const Replay& header, std::string& error) {
    if (m_playback) {
        m_player = std::make_unique<ReplayPlayer>(game, m_replay);
    } else if (!m_recordPath.empty()) {
        m_recorder = std::make_unique<ReplayRecorder>(game, m_recordPath, header);
        if (!m_recorder->open(error)) {
            // With the recorder dropped, delegate() falls back to the plain game and finish() has
            // nothing to close.
            m_recorder.reset();
            return false;
        }
    }
    return true;
}

engine::ApplicationDelegate& ReplaySession::delegate(engine::ApplicationDelegate& game) {
    if (m_player) {
        return *m_player;
    }
    if (m_recorder) {
        return *m_recorder;
    }
    return game;
}

void ReplaySession::noteRunOver(int score, int level) {
    if (m_recorder) {
        m_recorder->noteRunOver(score, level);
    }
    if (m_player) {
        m_player->noteRunOver(score, level);
    }
}

int ReplaySession::finish(int code, int score, int level) {
    if (m_recorder || m_player) {
        // Undoes the clock source set in setUpWorld(), for a recording and a playback alike.
        engine::Clock::setSource(nullptr);
    }
    if (m_recorder) {
        const bool written = m_recorder->finish(score, level);
        m_recorder.reset();
        if (!written) {
            std::fprintf(stderr, "tuk: the replay %s is incomplete\n", m_recordPath.c_str());
            // A nonzero backend code wins: code 0 with a failed write becomes 2, while code 3
            // stays 3.
            return code != 0 ? code : kUnusableExitCode;
        }
        std::fprintf(stderr, "tuk: replay written to %s\n", m_recordPath.c_str());
        return code;
    }
    if (!m_player) {
        return code;
    }
    // Both results are taken before the player is destroyed; getStoppedAt() returns a reference
    // into it, hence the copy.
    const std::string difference = m_player->compare(score, level);
    const std::optional<std::uint64_t> stoppedAt = m_player->getStoppedAt();
    m_player.reset();
    if (code != 0) {
        return code;
    }
    // A playback cut short by the back key is not judged: the difference found above is ignored
    // and the exit code is 0.
    if (stoppedAt) {
        std::printf("replay %s stopped at frame %llu of %llu; not compared\n", m_replayPath.c_str(),
                    static_cast<unsigned long long>(*stoppedAt),
                    static_cast<unsigned long long>(m_replay.end.frame));
        return 0;
    }
    if (!difference.empty()) {
        std::fprintf(stderr, "tuk: replay %s does not match: %s\n", m_replayPath.c_str(), difference.c_str());
        return kMismatchExitCode;
    }
    std::printf("replay %s matches: %zu run%s, %llu frames, score %d level %d\n", m_replayPath.c_str(),
                m_replay.runs.size(), m_replay.runs.size() == 1 ? "" : "s",
                static_cast<unsigned long long>(m_replay.end.frame), score, level);
    return 0;
}
