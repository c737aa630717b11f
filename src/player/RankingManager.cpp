/*
 * Keeps the high-score table in memory, mirrors it to the stored settings as JSON, and guards the
 * single best score beside it. parse() fills the table from the settings or the defaults and has
 * to run before places are asked for, since an empty table gives -1 for any score. A new score
 * goes through getNewRanking() to setRecord(), and sort() then makes each place equal to the
 * record's index plus one. Changes reach the settings only through save(), which writes the whole
 * table.
 */
#include "player/RankingManager.h"

#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/platform/Settings.h"
#include "player/NameAlphabet.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>

namespace {

// The stored text as a table, or nothing (with the reason in `why`) when it is not ten records.
std::optional<std::vector<RankingRecord>> readTable(const std::string& text, std::string& why) {
    rapidjson::Document doc;
    if (!engine::parseJsonText(text, doc, why)) {
        return std::nullopt;
    }
    if (!doc.IsArray()) {
        why = "it is not an array";
        return std::nullopt;
    }
    // The size is settled at load: setRecord() inserts one record and drops one, so a shorter
    // table would stay short.
    if (doc.Size() != static_cast<rapidjson::SizeType>(RankingManager::kTableSize)) {
        why = "it holds " + std::to_string(doc.Size()) + " records instead of " +
              std::to_string(RankingManager::kTableSize);
        return std::nullopt;
    }
    std::vector<RankingRecord> table;
    for (const rapidjson::Value& element : doc.GetArray()) {
        if (!element.IsObject()) {
            why = "record " + std::to_string(table.size() + 1) + " is not an object";
            return std::nullopt;
        }
        const auto ranking = element.FindMember("ranking");
        const auto score = element.FindMember("score");
        const auto name = element.FindMember("name");
        // Each end check stands before the value is read, since a missing member has no value to
        // look at. IsInt() also turns down 12.0 and numbers beyond the int range, such as
        // 3000000000.
        if (ranking == element.MemberEnd() || !ranking->value.IsInt() || score == element.MemberEnd() ||
            !score->value.IsInt() || name == element.MemberEnd() || !name->value.IsString()) {
            why = "record " + std::to_string(table.size() + 1) +
                  " lacks an integer \"ranking\" or \"score\" or a text \"name\"";
            return std::nullopt;
        }
        RankingRecord record{ranking->value.GetInt(), score->value.GetInt(),
                             std::string(name->value.GetString(), name->value.GetStringLength())};
        // The stored ranking may be any integer here, as parse() renumbers the places afterwards.
        if (!RankingManager::isStorable(record)) {
            why = "record " + std::to_string(table.size() + 1) +
                  " has a negative score or a name other than three letters of the name alphabet";
            return std::nullopt;
        }
        table.push_back(std::move(record));
    }
    return table;
}

} // namespace

// Already in falling score order with places 1 to 10, so parse() can store it before sorting.
std::vector<RankingRecord> RankingManager::getDefaultRecords() {
    return {
        {1, 1004, "TUK"}, {2, 999, "ACE"}, {3, 820, "ROK"}, {4, 777, "K7O"}, {5, 611, "JAB"},
        {6, 500, "PPR"},  {7, 430, "HIT"}, {8, 419, "SZR"}, {9, 309, "FVR"}, {10, 118, "N00"},
    };
}

bool RankingManager::isStorable(const RankingRecord& record) {
    return record.score >= 0 && NameAlphabet::isName(record.name);
}

void RankingManager::init() {
    parse();
}

void RankingManager::parse() {
    std::vector<RankingRecord>& table = getInstance()->m_records;
    table.clear();
    engine::Settings* settings = engine::Settings::getInstance();
    const engine::Settings::Kind kind = settings->getKind(kRankingKey);
    const std::string text = settings->getString(kRankingKey);
    // Stays empty for an absent key or an empty text, which counts as a new installation: the
    // defaults are then installed with no backup and no warning.
    std::string why;
    std::optional<std::vector<RankingRecord>> stored;
    if (kind != engine::Settings::Kind::Absent && kind != engine::Settings::Kind::Text) {
        why = std::string("it is ") + engine::Settings::describe(kind) + ", not a text";
    } else if (!text.empty()) {
        stored = readTable(text, why);
    }
    if (stored) {
        table = std::move(*stored);
    } else {
        if (!why.empty()) {
            // The only copy of the player's table: kept for whoever can repair it.
            const std::string backupKey = settings->keepAside(kRankingKey);
            engine::Log::warning(
                "ranking: the stored table is unreadable (%s); kept under \"%s\", the default "
                "table starts",
                why.c_str(), backupKey.c_str());
        }
        table = getDefaultRecords();
        // Writes over the same key, so it has to come after keepAside().
        save();
    }
    // A stored table may carry places that disagree with its scores; this settles them in memory,
    // and the settings follow at the next save().
    sort();
}

void RankingManager::sort() {
    sort(getInstance()->m_records);
}

void RankingManager::sort(std::vector<RankingRecord>& records) {
    // Stable, so equal scores keep their order and a newcomer inserted in front of a tie stays in
    // front.
    std::stable_sort(records.begin(), records.end(),
                     [](const RankingRecord& a, const RankingRecord& b) { return a.score > b.score; });
    int place = 1;
    for (RankingRecord& record : records) {
        record.ranking = place++;
    }
}

std::vector<RankingRecord> RankingManager::getRecords() {
    return getInstance()->m_records;
}

std::vector<RankingRecord> RankingManager::getTopRecords(int count) {
    const std::vector<RankingRecord>& table = getInstance()->m_records;
    assert(count >= 0 && count <= static_cast<int>(table.size()) && "getTopRecords beyond the table");
    // Where assertions are compiled out, the clamp takes over: with ten records loaded, -3 becomes
    // 0 and 15 becomes 10.
    const auto n = static_cast<std::size_t>(std::clamp(count, 0, static_cast<int>(table.size())));
    return {table.begin(), table.begin() + static_cast<std::ptrdiff_t>(n)};
}

// Takes the first match, relying on falling score order. Against the default table 800 gives 4,
// since 820 is higher and 777 is not; 777 also gives 4, so a tie goes ahead of the older record;
// 100 gives -1.
int RankingManager::getNewRanking(int score) {
    for (const RankingRecord& record : getInstance()->m_records) {
        if (record.score <= score) {
            return record.ranking;
        }
    }
    return -1;
}

void RankingManager::setRecord(const RankingRecord& record, bool save) {
    std::vector<RankingRecord>& table = getInstance()->m_records;
    const bool placeInTable = record.ranking >= 1 && record.ranking <= static_cast<int>(table.size());
    assert(placeInTable && "setRecord needs a place inside the table");
    if (!placeInTable) {
        engine::Log::warning("ranking: a record at place %d is outside the table, not stored",
                             record.ranking);
        return;
    }
    // Refused here so that what is stored always loads again.
    assert(isStorable(record) && "setRecord needs a score of 0 or more and a three-letter name");
    if (!isStorable(record)) {
        engine::Log::warning("ranking: a record with score %d and a name that is not three letters of "
                             "the name alphabet, not stored",
                             record.score);
        return;
    }
    // For place 4 the record goes in at index 3 and the old fourth becomes fifth; the table
    // briefly holds eleven, and dropping the last restores ten. At place 10 it is the old tenth
    // that goes.
    table.insert(table.begin() + (record.ranking - 1), record);
    table.pop_back();
    // Renumbers the records that moved down, and shifts the new one if the place it was given does
    // not fit its score.
    sort();
    if (save) {
        // Qualified because the bool parameter hides the method of the same name.
        RankingManager::save();
    }
}

void RankingManager::setNewRecord(int score, const std::string& name, bool save) {
    const int place = getNewRanking(score);
    // A score below the whole table is dropped without a log line, as that is an ordinary outcome.
    if (place != -1) {
        setRecord(RankingRecord{place, score, name}, save);
    }
}

std::string RankingManager::toJson() {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartArray();
    for (const RankingRecord& record : getInstance()->m_records) {
        writer.StartObject();
        writer.Key("ranking");
        writer.Int(record.ranking);
        writer.Key("score");
        writer.Int(record.score);
        writer.Key("name");
        writer.String(record.name.c_str(), static_cast<rapidjson::SizeType>(record.name.size()));
        writer.EndObject();
    }
    writer.EndArray();
    return {buffer.GetString(), buffer.GetSize()};
}

void RankingManager::save() {
    engine::Settings* settings = engine::Settings::getInstance();
    settings->setString(kRankingKey, toJson());
    if (!settings->flush()) {
        engine::Log::warning("ranking: the table could not be written to the stored settings");
    }
}

int RankingManager::getBestScore() {
    // Clamped: a stored number beyond the int range must not wrap into a low score that the next
    // run would write over.
    const std::int64_t stored = engine::Settings::getInstance()->getInt(kBestScoreKey, 0);
    return static_cast<int>(std::clamp<std::int64_t>(stored, 0, std::numeric_limits<int>::max()));
}

bool RankingManager::setBestScore(int score) {
    // An equal score is no new best. With nothing stored the best reads as 0, so a first score of
    // 0 gives false.
    if (getBestScore() >= score) {
        return false;
    }
    engine::Settings* settings = engine::Settings::getInstance();
    (void)settings->keepAsideUnless(kBestScoreKey, engine::Settings::Kind::Int, "ranking");
    settings->setInt(kBestScoreKey, score);
    if (!settings->flush()) {
        engine::Log::warning("ranking: the best score could not be written to the stored settings");
    }
    // Reports that the score was a new best, even when the flush failed and was only logged.
    return true;
}

std::string RankingManager::toString() {
    std::string text = "RankingManager [\n";
    char line[160];
    for (const RankingRecord& record : getInstance()->m_records) {
        std::snprintf(line, sizeof line, "ranking: %d score: %d name: %s\n", record.ranking, record.score,
                      record.name.c_str());
        text += line;
    }
    return text + "]";
}
