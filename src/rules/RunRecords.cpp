/*
 * Feeds a run's numbers to analytics, the stored statistics, the ranking and the leaderboard.
 * Installing gives the game manager two closures: one logs the start, the other reads the finished
 * run's counters and returns the characters it unlocked along with its ranking place. Both
 * closures keep plain pointers, so the game manager and the services must stay alive as long as
 * the closures can run. Storing at the end happens inside one settings batch, committed after the
 * character records.
 */
#include "rules/RunRecords.h"

#include "engine/base/Log.h"
#include "engine/platform/Settings.h"
#include "player/CharacterListener.h"
#include "player/CharacterManager.h"
#include "player/RankingManager.h"
#include "rules/PluginRunRecordServices.h"
#include "rules/RunRecordServices.h"

#include <cassert>

#ifndef TUK_LEADERBOARD_ID
#define TUK_LEADERBOARD_ID "tuk-development-leaderboard"
#endif

const char* const RunRecords::kLeaderboardId = TUK_LEADERBOARD_ID;

namespace {
constexpr int kWideBucket = 100;
constexpr int kNarrowBucket = 50;
// Buckets are 100 wide while their upper bound is at most this, 50 wide after.
constexpr int kLastWideBucketEnd = 799;
} // namespace

// Walks the buckets upwards from 1 ~ 100 until the upper bound reaches the score. A score of 820
// passes 701 ~ 800 and stops at 801 ~ 850. Zero and negative scores never enter the loop and get 1
// ~ 100.
std::pair<int, int> RunRecords::scoreBucket(int score) {
    int lo = 1;
    int hi = kWideBucket;
    while (score > hi) {
        lo = hi + 1;
        // The width depends on the old upper bound: 700 still adds 100, while 800 is past the
        // limit and adds 50.
        hi += hi <= kLastWideBucketEnd ? kWideBucket : kNarrowBucket;
    }
    return {lo, hi};
}

std::string RunRecords::scoreRange(int score) {
    const auto [lo, hi] = scoreBucket(score);
    return std::to_string(lo) + " ~ " + std::to_string(hi);
}

void RunRecords::install(GameManager* gameManager, RunRecordServices* services, std::string leaderboardId) {
    assert(gameManager && services && "RunRecords::install needs a game manager and services");
    if (!gameManager || !services) {
        return;
    }
    gameManager->setRunRecorders([services] { recordRunStart(*services); },
                                 [gameManager, services, id = std::move(leaderboardId)] {
                                     return recordRunEnd(*gameManager, *services, id);
                                 });
}

void RunRecords::installWithPlugins(GameManager* gameManager) {
    install(gameManager, PluginRunRecordServices::shared());
}

void RunRecords::recordRunStart(RunRecordServices& services) {
    services.logEvent("game_play", {});
}

GameManager::RunEndRecord RunRecords::recordRunEnd(const GameManager& run, RunRecordServices& services,
                                                   const std::string& leaderboardId) {
    GameManager::RunEndRecord record;
    // The records below each store and flush (character statistics, ranking, best score): one
    // durable write serves them all, made before the run's end is shown.
    engine::Settings::Batch settingsWrite;
    engine::RefPtr<CharacterListener> listener = CharacterListener::create();
    // The callback writes into the local record by reference, so it must not run after this
    // function returns. It appends, so several notifications add up instead of replacing each
    // other.
    listener->onCharacterUnlocked = [&record](std::vector<Character> characters) {
        for (Character& character : characters) {
            record.unlockedCharacters.push_back(std::move(character));
        }
    };
    CharacterManager* characters = CharacterManager::getInstance();
    const int score = run.getScore();
    const int feverModes = run.getFeverModeCount();
    // A run without points leaves no result event, score statistics or leaderboard entry, and the
    // record keeps its default ranking. The play, loss and fever statistics below are still
    // submitted.
    if (score > 0) {
        services.logEvent("game_result", zanfir::ZFValueMap{
                                             {"score", score},
                                             {"score_range", scoreRange(score)},
                                             {"fever", feverModes},
                                             {"first_fever", feverModes > 0 ? 1 : 0},
                                             {"draw", run.getDrawCount()},
                                             {"continue", run.getContinueCount() > 0 ? 1 : 0},
                                         });
        characters->submit(listener.get(), PackageDB::BEST_SCORE, score, "");
        characters->submit(listener.get(), PackageDB::TOTAL_SCORE, score, "");
        record.ranking = RankingManager::getNewRanking(score);
        (void)RankingManager::setBestScore(score);
        services.submitScore(leaderboardId, score);
    }
    characters->submit(listener.get(), PackageDB::GAME_PLAY, 1, "");
    characters->submit(listener.get(), PackageDB::GAME_OVER, 1, "");
    characters->submit(listener.get(), PackageDB::FEVER, feverModes, "");
    // The result is kept in a variable so that the settings commit below runs even when this one
    // fails. A failure is only logged, and the caller still gets the record.
    const bool recordsStored = characters->commitAll();
    if (!settingsWrite.commit() || !recordsStored) {
        engine::Log::warning("run records: a character record could not be stored");
    }
    return record;
}
