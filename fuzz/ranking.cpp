// The stored ranking as a player's settings file delivers it: the file is read by the store and
// the table by the ranking, as at start-up. Whatever the file holds, the table is ten storable
// records in place order, a stored value the ranking cannot use is kept aside before it is
// written over, and what the ranking stores reads back as the same table.
#include "FuzzSupport.h"
#include "engine/platform/Settings.h"
#include "player/RankingManager.h"

#include <climits>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

using engine::Settings;

// What a key holds before the game touches it: its kind and its text or JSON text.
struct Stored {
    Settings::Kind kind = Settings::Kind::Absent;
    std::string value;
};

Stored storedValue(const std::string& key) {
    const Settings* settings = Settings::getInstance();
    Stored stored{settings->getKind(key), {}};
    stored.value = stored.kind == Settings::Kind::Text ? settings->getString(key) : settings->getJson(key);
    return stored;
}

// True when some backup key of `key` holds `value` as a text.
bool keptAside(const std::string& key, const std::string& value) {
    const Settings* settings = Settings::getInstance();
    std::string backup = Settings::backupKey(key);
    for (int n = 2; settings->hasKey(backup); ++n) {
        if (settings->getKind(backup) == Settings::Kind::Text && settings->getString(backup) == value) {
            return true;
        }
        backup = Settings::backupKey(key) + "_" + std::to_string(n);
    }
    return false;
}

void requireWellFormed(const std::vector<RankingRecord>& table) {
    fuzz::require(table.size() == static_cast<std::size_t>(RankingManager::kTableSize), "ten records");
    for (std::size_t i = 0; i < table.size(); ++i) {
        fuzz::require(table[i].ranking == static_cast<int>(i) + 1, "places numbered 1 to 10");
        fuzz::require(RankingManager::isStorable(table[i]), "a score of 0 or more and a three-letter name");
        fuzz::require(i == 0 || table[i - 1].score >= table[i].score, "highest score first");
    }
}

// Quits and starts again from the stored file.
void restart() {
    RankingManager::destroyInstance();
    Settings::destroyInstance();
    RankingManager::init();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::remove_all(fuzz::dataDir(), ec);
    fs::create_directories(fuzz::dataDir(), ec);
    std::ofstream(fuzz::dataDir() + Settings::kFileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    RankingManager::destroyInstance();
    Settings::destroyInstance();

    const Stored table = storedValue(RankingManager::kRankingKey);
    const Stored best = storedValue(RankingManager::kBestScoreKey);
    RankingManager::init();
    const std::vector<RankingRecord> loaded = RankingManager::getRecords();
    requireWellFormed(loaded);
    const Stored after = storedValue(RankingManager::kRankingKey);
    fuzz::require(after.kind == Settings::Kind::Text, "the table is stored as a text");
    const bool nothingStored =
        table.kind == Settings::Kind::Absent || (table.kind == Settings::Kind::Text && table.value.empty());
    fuzz::require(nothingStored || after.value == table.value ||
                      keptAside(RankingManager::kRankingKey, table.value),
                  "a stored table is never written over without a copy kept");

    // A new record and a new best score, stored; then the stored file reads back the same.
    const int score = loaded[4].score;
    const int place = RankingManager::getNewRanking(score);
    fuzz::require(place >= 1 && place <= 5, "the fifth score has a place at most fifth");
    RankingManager::setNewRecord(score, "FZZ", true);
    requireWellFormed(RankingManager::getRecords());
    fuzz::require(RankingManager::getRecords()[static_cast<std::size_t>(place - 1)] ==
                      (RankingRecord{place, score, "FZZ"}),
                  "a tie enters ahead of the equal score");
    const int bestScore = RankingManager::getBestScore();
    const bool raised = bestScore < INT_MAX && RankingManager::setBestScore(bestScore + 1);
    fuzz::require(bestScore == INT_MAX || raised, "a higher best score is stored");
    fuzz::require(best.kind == Settings::Kind::Absent || best.kind == Settings::Kind::Int || !raised ||
                      keptAside(RankingManager::kBestScoreKey, best.value),
                  "a best score of another kind is kept before it is written over");

    const std::vector<RankingRecord> saved = RankingManager::getRecords();
    const std::string json = RankingManager::toJson();
    restart();
    fuzz::require(RankingManager::getRecords() == saved, "the stored table reads back the same");
    fuzz::require(RankingManager::toJson() == json, "the stored table writes back the same");
    fuzz::require(RankingManager::getBestScore() == (raised ? bestScore + 1 : bestScore),
                  "the best score reads back");

    RankingManager::destroyInstance();
    Settings::destroyInstance();
    return 0;
}
