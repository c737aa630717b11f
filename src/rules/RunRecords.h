#pragma once
// What the game manager writes down about a run. At the start: the analytics event "game_play".
// At the end: for a run that scored, the event "game_result" with the run's numbers, the best
// and total score statistics, the run's place in the local ranking, the best score and the
// leaderboard score; for every run, the played / lost / fever statistics and the commit of the
// character records. The characters the statistics unlock come back with the place, so both are
// known before the game manager broadcasts onGameOver.
//
// install() hands the two records to the game manager; the services must outlive the
// installation (the application owns them, or a test does).

#include "rules/GameManager.h"

#include <string>
#include <utility>

class RunRecordServices;

class RunRecords {
public:
    // The leaderboard the game submits its scores to; a product setting of the build.
    static const char* const kLeaderboardId;

    // The bucket "lo ~ hi" of the "score_range" parameter: 1 ~ 100, 101 ~ 200, ... 701 ~ 800,
    // then steps of 50 (801 ~ 850, 851 ~ 900, ...). Meant for scores of 1 and more.
    static std::pair<int, int> scoreBucket(int score);
    static std::string scoreRange(int score);

    // Sets the game manager's run-start and run-end records to those below.
    static void install(GameManager* gameManager, RunRecordServices* services,
                        std::string leaderboardId = kLeaderboardId);
    // The same over the real analytics and games service (start-up calls this).
    static void installWithPlugins(GameManager* gameManager);

    static void recordRunStart(RunRecordServices& services);
    // The run's numbers are read from the game manager.
    static GameManager::RunEndRecord recordRunEnd(const GameManager& run, RunRecordServices& services,
                                                  const std::string& leaderboardId);
};
