// tuk-kill: kills the bot's game with SIGKILL and checks what it stored. The child is the whole
// game as a player launches it (splash, title, the bot's runs, new records named, START again)
// with the desktop host; `--flow dev-run` plays the developer run instead.
//
//   tuk-kill [--kills N] [--points N] [--seed S] [--data-dir DIR] [--flow game|dev-run]
//
// The first --points kills are exact: the child dies right before its k-th write, fsync or
// rename (k = 0, 1, 2, ...). The rest come at a random moment (5 to 400 ms after the start).
// After every kill, every stored file must parse, every record decipher, and no counter or
// record may have gone backwards. Prints the totals; exit 1 on any bad file or backwards counter.

#include "GameSession.h"
#include "StoredState.h"

#include "engine/base/Log.h"
#include "engine/platform/FaultyFileSystem.h"
#include "host/AssetKey.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

struct HarnessOptions {
    int kills = 1000;
    int points = 30;
    std::uint64_t seed = 1;
    std::string dataDir;
    reliability::GameSession::Flow flow = reliability::GameSession::Flow::WholeGame;
};

// The child: plays bot runs until it is killed (or, past the last exact point, for a while).
[[noreturn]] void play(const HarnessOptions& settings, int index, bool exact) {
    engine::Log::setSink([](engine::LogLevel, const std::string&) {});
    static engine::FaultyFileSystem faults;
    if (exact) {
        faults.plan(index, engine::FaultyFileSystem::Fault::Kill);
        engine::FileSystem::install(&faults);
    }
    Bot::Options bot;
    bot.reactionTime = 0.02f;
    bot.missRate = 0.15f;
    bot.drawRate = 0.05f;
    bot.seed = settings.seed + static_cast<std::uint64_t>(index);
    reliability::GameSession::Options options;
    options.dataDir = settings.dataDir;
    options.seed = bot.seed;
    options.bot = bot;
    options.flow = settings.flow;
    reliability::GameSession session(options);
    if (!session.start()) {
        std::_Exit(3);
    }
    for (int frame = 0; frame < 60 * 60 * 10 && !session.ended(); ++frame) {
        session.step();
    }
    std::_Exit(0);
}

} // namespace

int main(int argc, char** argv) {
    HarnessOptions settings;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--kills") {
            settings.kills = std::atoi(argv[i + 1]);
        } else if (flag == "--points") {
            settings.points = std::atoi(argv[i + 1]);
        } else if (flag == "--seed") {
            settings.seed = std::strtoull(argv[i + 1], nullptr, 10);
        } else if (flag == "--data-dir") {
            settings.dataDir = argv[i + 1];
        } else if (flag == "--flow" &&
                   (std::string(argv[i + 1]) == "game" || std::string(argv[i + 1]) == "dev-run")) {
            settings.flow = std::string(argv[i + 1]) == "game" ? reliability::GameSession::Flow::WholeGame
                                                               : reliability::GameSession::Flow::DevRun;
        } else {
            std::fprintf(stderr, "tuk-kill: unknown option '%s'\n", argv[i]);
            return 2;
        }
    }
    const bool ownFolder = settings.dataDir.empty();
    if (ownFolder) {
        char pattern[] = "/tmp/tuk-kill-XXXXXX";
        settings.dataDir = mkdtemp(pattern);
    }
    settings.dataDir += "/";
    std::mt19937_64 random(settings.seed);
    reliability::StoredState last;
    int bad = 0, backwards = 0, died = 0;
    for (int k = 0; k < settings.kills; ++k) {
        const bool exact = k < settings.points;
        const pid_t child = fork();
        if (child < 0) {
            std::perror("tuk-kill: fork");
            return 2;
        }
        if (child == 0) {
            play(settings, k, exact);
        }
        // An exact kill waits for the child to reach its point; past the last one it is ended.
        const auto limit =
            std::chrono::milliseconds(exact ? 3000 : std::uniform_int_distribution<int>(5, 400)(random));
        const auto deadline = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() >= deadline) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        died += WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? 1 : 0;
        if (WIFEXITED(status) && WEXITSTATUS(status) == 3) {
            std::fprintf(stderr, "tuk-kill: the game did not start\n");
            return 2;
        }
        const reliability::StoredState now =
            reliability::StoredState::read(settings.dataDir, host::assetKey());
        for (const std::string& problem : now.problems) {
            std::printf("kill %d: %s\n", k, problem.c_str());
        }
        for (const std::string& line : now.backwardsFrom(last)) {
            std::printf("kill %d: %s\n", k, line.c_str());
            ++backwards;
        }
        bad += static_cast<int>(now.problems.size());
        if (now.problems.empty()) {
            last = now;
        }
    }
    std::printf(
        "tuk-kill: %d kills (%d exact), %d killed by SIGKILL, %d bad files, %d counters backwards; "
        "PLAY_COUNT %lld\n",
        settings.kills, std::min(settings.kills, settings.points), died, bad, backwards,
        static_cast<long long>(last.counters.count("PLAY_COUNT") ? last.counters.at("PLAY_COUNT") : 0));
    if (ownFolder) {
        std::error_code ec;
        std::filesystem::remove_all(settings.dataDir, ec);
    }
    return bad == 0 && backwards == 0 ? 0 : 1;
}
