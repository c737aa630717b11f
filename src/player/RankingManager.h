#pragma once
// The local top ten (place, score, three-letter name) and the single best score. The table lives
// in memory in place order and is stored as compact JSON under "RANKING"; a new installation
// starts from a pre-filled table so a beginner has scores to beat. The best score under
// "BEST_SCORE" is only ever raised.
//
// A stored table that is not a text, does not parse, or does not hold exactly ten records each
// with an integer "ranking", an integer "score" of 0 or more and a "name" of three letters of
// the name alphabet (NameAlphabet) is never overwritten blindly: the settings keep it aside
// (Settings::keepAside: "backup_RANKING", or "_2", "_3", ... when that holds another text), one
// line is logged and the default table is installed and stored. A best score stored as another
// kind than an integer is kept aside the same way before a new best score is written over it.
//
// A singleton whose operations are static and act on the one instance; main thread only.

#include "engine/base/Singleton.h"
#include "player/RankingRecord.h"

#include <string>
#include <vector>

class RankingManager final : public engine::Singleton<RankingManager> {
    friend class engine::Singleton<RankingManager>;

public:
    static constexpr const char* kRankingKey = "RANKING";
    static constexpr const char* kBestScoreKey = "BEST_SCORE";
    static constexpr int kTableSize = 10;

    // The default table in place order.
    static std::vector<RankingRecord> getDefaultRecords();

    // A record the table may hold: a score of 0 or more and a name of three alphabet letters.
    static bool isStorable(const RankingRecord& record);

    // Loads the table once at start-up.
    static void init();
    // Reloads the table from the stored settings (see the class comment for a bad stored text).
    static void parse();
    // Stable sort by score, highest first, then places renumbered 1, 2, 3 ... by position.
    static void sort();
    static void sort(std::vector<RankingRecord>& records);

    static std::vector<RankingRecord> getRecords();
    // The first `count` records; `count` above the table size gives the whole table.
    static std::vector<RankingRecord> getTopRecords(int count);
    // The place the score would take: that of the first record whose score is not higher; -1
    // when every record is higher.
    static int getNewRanking(int score);
    static bool isNewRecord(int score) { return getNewRanking(score) != -1; }
    // Inserts in front of the record at the record's place, drops the last record, sorts, and
    // stores when `save` is true. A place outside 1..10 or a record that is not storable is
    // refused (asserted, nothing changes).
    static void setRecord(const RankingRecord& record, bool save);
    static void setNewRecord(int score, const std::string& name, bool save);

    static std::string toJson();
    static void save();

    static int getBestScore();
    // Stores and flushes `score` when it beats the stored best; false (nothing changed) otherwise.
    static bool setBestScore(int score);

    static std::string toString();

    RankingManager(const RankingManager&) = delete;
    RankingManager& operator=(const RankingManager&) = delete;

private:
    RankingManager() = default;
    ~RankingManager() = default;

    std::vector<RankingRecord> m_records;
};
