#include "app/replay/ReplaySession.h"

#include "app/LaunchOptions.h"
#include "app/replay/ReplayFile.h"

#include <cstdio>

bool ReplaySession::prepare(const LaunchOptions& options, const std::string& configurationDigest,
                            std::string& error) {
    m_recordPath = options.recordPath;
    m_replayPath = options.replayPath;
    if (m_replayPath.empty()) {
        return true;
    }
    if (!ReplayFile::load(m_replayPath, m_replay, error)) {
        error = "replay " + error;
        return false;
    }
    if (m_replay.configurationDigest != configurationDigest) {
        error = "replay " + m_replayPath + ": recorded with another game configuration (" +
                m_replay.configurationDigest + ", this build has " + configurationDigest + ")";
        return false;
    }
    m_playback = true;
    return true;
}

bool ReplaySession::wrap(engine::ApplicationDelegate& game, const Replay& header, std::string& error) {
    if (m_playback) {
        m_player = std::make_unique<ReplayPlayer>(game, m_replay);
    } else if (!m_recordPath.empty()) {
        m_recorder = std::make_unique<ReplayRecorder>(game, m_recordPath, header);
        if (!m_recorder->open(error)) {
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
    if (m_recorder) {
        const bool written = m_recorder->finish(score, level);
        m_recorder.reset();
        if (!written) {
            std::fprintf(stderr, "tuk: the replay %s is incomplete\n", m_recordPath.c_str());
            return code != 0 ? code : kUnusableExitCode;
        }
        std::fprintf(stderr, "tuk: replay written to %s\n", m_recordPath.c_str());
        return code;
    }
    if (!m_player) {
        return code;
    }
    const std::string difference = m_player->compare(score, level);
    const std::optional<std::uint64_t> stoppedAt = m_player->getStoppedAt();
    m_player.reset();
    if (code != 0) {
        return code;
    }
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
