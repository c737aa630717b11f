// tuk-soak: the bot plays run after run in one process; after each run the scene graph's node
// count and the resident memory are sampled.
//
//   tuk-soak [--runs N] [--seed S]
//
// Fails (exit 1) when the node count after the last run is above the one after the first run
// (something is left behind every run), or when resident memory grew by more than 64 MB after
// the first run. Build with the asan preset to have every run checked for memory errors and the
// process for leaks.

#include "GameSession.h"

#include "engine/base/Log.h"
#include "rules/GameManager.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    int runs = 100;
    std::uint64_t seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--runs") {
            runs = std::atoi(argv[i + 1]);
        } else if (flag == "--seed") {
            seed = std::strtoull(argv[i + 1], nullptr, 10);
        } else {
            std::fprintf(stderr, "tuk-soak: unknown option '%s'\n", argv[i]);
            return 2;
        }
    }
    engine::Log::setSink([](engine::LogLevel, const std::string&) {});
    char pattern[] = "/tmp/tuk-soak-XXXXXX";
    const std::string dir = std::string(mkdtemp(pattern)) + "/";
    Bot::Options bot;
    bot.reactionTime = 0.05f;
    bot.missRate = 0.05f;
    bot.seed = seed;
    int failures = 0;
    {
        reliability::GameSession session({dir, seed, bot});
        if (!session.start()) {
            std::fprintf(stderr, "tuk-soak: the game did not start\n");
            return 2;
        }
        std::size_t firstNodes = 0, lastNodes = 0;
        long firstKb = 0, lastKb = 0;
        // Sampled in the frame a run ends: the same point of every run.
        constexpr int kFrameLimit = 60 * 60 * 30;
        for (int frame = 0; frame < kFrameLimit && session.finishedRuns() < runs && !session.ended();
             ++frame) {
            const int before = session.finishedRuns();
            session.step();
            if (session.finishedRuns() != before) {
                lastNodes = reliability::GameSession::nodeCount();
                lastKb = reliability::GameSession::residentKilobytes();
                if (before == 0) {
                    firstNodes = lastNodes;
                    firstKb = lastKb;
                }
                std::printf("run %d: nodes %zu, resident %ld kB\n", session.finishedRuns(), lastNodes,
                            lastKb);
            }
        }
        if (session.finishedRuns() < runs) {
            const GameManager* manager = GameManager::getInstanceIfExists();
            std::printf("tuk-soak: only %d of %d runs ended (now: score %d, paused %d, pre-game-over %d, "
                        "game over %d)\n",
                        session.finishedRuns(), runs, manager ? manager->getScore() : -1,
                        manager && manager->isGamePaused(), manager && manager->isPreGameOver(),
                        manager && manager->isGameOver());
            ++failures;
        }
        if (lastNodes > firstNodes) {
            std::printf("tuk-soak: nodes grew from %zu to %zu\n", firstNodes, lastNodes);
            ++failures;
        }
        if (lastKb - firstKb > 64 * 1024) {
            std::printf("tuk-soak: resident memory grew from %ld to %ld kB\n", firstKb, lastKb);
            ++failures;
        }
        std::printf("tuk-soak: %d runs, nodes %zu -> %zu, resident %ld -> %ld kB\n", session.finishedRuns(),
                    firstNodes, lastNodes, firstKb, lastKb);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return failures == 0 ? 0 : 1;
}
