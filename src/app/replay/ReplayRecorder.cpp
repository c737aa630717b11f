/*
 * Turns a live session into lines of text in the order things happen. open() must come first,
 * since write() drops lines while there is no file. The launch writes the header and hooks the
 * director's input seam; after that, input, background and foreground calls and run ends add lines
 * stamped with a frame number. finish() ends the file and reports whether a write failed.
 */
#include "app/replay/ReplayRecorder.h"

#include "app/replay/ReplayFile.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"

#include <cerrno>
#include <cstring>

ReplayRecorder::ReplayRecorder(engine::ApplicationDelegate& game, std::string path, Replay header)
    : m_game(game), m_path(std::move(path)), m_header(std::move(header)) {}

ReplayRecorder::~ReplayRecorder() {
    // The seam's lambda captures this, so it has to go before the object does.
    if (engine::Director* director = engine::Director::getInstanceIfExists()) {
        director->setInputSeam({});
    }
    if (m_file) {
        std::fclose(m_file);
    }
}

bool ReplayRecorder::open(std::string& error) {
    m_file = std::fopen(m_path.c_str(), "wb");
    if (!m_file) {
        error = "cannot write the replay " + m_path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

void ReplayRecorder::write(const std::string& line) {
    // The first short write sets m_failed, which mutes all later lines: the log gets one message,
    // and nothing is written after the gap.
    if (m_file && !m_failed && std::fwrite(line.data(), 1, line.size(), m_file) != line.size()) {
        m_failed = true;
        engine::Log::error("replay %s: writing failed; the recording stops here", m_path.c_str());
    }
}

bool ReplayRecorder::applicationDidFinishLaunching() {
    if (!m_game.applicationDidFinishLaunching()) {
        return false;
    }
    engine::Director* director = engine::Director::getInstance();
    m_header.design = director->getDesignSize();
    write(ReplayFile::headerLine(m_header));
    director->setInputSeam([this](std::uint64_t frame, std::vector<engine::InputEvent>& events) {
        for (const engine::InputEvent& event : events) {
            write(ReplayFile::entryLine(ReplayEntry{frame, ReplayEntry::Kind::Input, event}));
        }
    });
    return true;
}

void ReplayRecorder::applicationDidEnterBackground() {
    write(ReplayFile::entryLine(
        ReplayEntry{engine::Director::getInstance()->getFrameCount(), ReplayEntry::Kind::Background, {}}));
    m_game.applicationDidEnterBackground();
}

void ReplayRecorder::applicationWillEnterForeground() {
    write(ReplayFile::entryLine(
        ReplayEntry{engine::Director::getInstance()->getFrameCount(), ReplayEntry::Kind::Foreground, {}}));
    m_game.applicationWillEnterForeground();
}

void ReplayRecorder::noteRunOver(int score, int level) {
    write(ReplayFile::runLine(ReplayOutcome{engine::Director::getInstance()->getFrameCount(), score, level}));
    // Flushed at each run's end, so a later crash of the program still leaves the lines up to
    // here.
    if (m_file) {
        std::fflush(m_file);
    }
}

bool ReplayRecorder::finish(int score, int level) {
    if (!m_file) {
        return false;
    }
    write(ReplayFile::endLine(ReplayOutcome{engine::Director::getInstance()->getFrameCount(), score, level}));
    // fclose writes out what is still buffered, so its result counts as much as those of the
    // earlier writes. A second finish() finds m_file null and returns false.
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    if (!closed && !m_failed) {
        engine::Log::error("replay %s: writing failed", m_path.c_str());
    }
    return closed && !m_failed;
}
