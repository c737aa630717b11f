#pragma once
// Records a session into a replay file. It stands between a backend and the game's delegate:
// it takes the backend's launch, background and foreground calls (writing the last two down
// with their frame), and at the director's input seam it writes down every input event of a
// frame before the game sees it. Lines go to the file as they happen; the game tells it where
// runs end, and finish() writes the end line. A file without one is refused when read.
//
// The recorder removes its input seam when it is destroyed; the game delegate outlives it.

#include "app/replay/Replay.h"
#include "engine/core/ApplicationDelegate.h"

#include <cstdio>
#include <string>

class ReplayRecorder : public engine::ApplicationDelegate {
public:
    // `header` gives the seed, configuration digest, boost and run mode; the design area is
    // taken from the director once the game has launched.
    ReplayRecorder(engine::ApplicationDelegate& game, std::string path, Replay header);
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // Creates (or empties) the file. False with one line in `error` when it cannot.
    [[nodiscard]] bool open(std::string& error);

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // A run ended on the current frame with this outcome.
    void noteRunOver(int score, int level);
    // Writes the end line with the state of play now and closes the file. False (logged) when
    // anything could not be written.
    [[nodiscard]] bool finish(int score, int level);

private:
    void write(const std::string& line);

    engine::ApplicationDelegate& m_game;
    std::string m_path;
    Replay m_header;
    std::FILE* m_file = nullptr;
    bool m_failed = false;
};
