/*
 * Turns a data folder into a snapshot of problem lines and named counters, so that two looks at
 * the same folder can be compared. read() looks for files moved aside, checks two whole files,
 * then takes settings.json apart into plain counters, the ranking and the enciphered character
 * records. The helpers all add to the one StoredState they are handed, so a broken part adds a
 * problem line while the counters gathered elsewhere stay. backwardsFrom() then matches two
 * snapshots by counter name.
 */
#include "StoredState.h"

#include "engine/base/JsonText.h"
#include "host/Security.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace reliability {
namespace {

// Counters of the stored settings that only ever grow.
constexpr const char* kSettingsCounters[] = {"PLAY_COUNT", "ZANFIR_RUN_COUNT", "BEST_SCORE"};
// Counters of a package record that only ever grow.
constexpr const char* kRecordCounters[] = {"best_score", "total_score", "game_play",
                                           "game_over",  "daily_login", "fever"};

// Binary mode keeps enciphered bytes unchanged. A file that cannot be opened comes back as an
// empty string, so callers test for existence first.
std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The key becomes the prefix of the counter names, which keeps packages apart: game_play 12 under
// character_starter is stored as "character_starter/game_play" = 12.
void readRecord(const std::string& key, const std::string& stored, const std::string& assetKey,
                StoredState& state) {
    std::string plain;
    if (!host::Security::decrypt(stored, assetKey, plain)) {
        state.problems.push_back(key + ": does not decipher");
        return;
    }
    rapidjson::Document record;
    std::string why;
    if (!engine::parseJsonText(plain, record, why) || !record.IsObject()) {
        state.problems.push_back(key + ": not a JSON object (" + why + ")");
        return;
    }
    for (const char* counter : kRecordCounters) {
        // HasMember must come first, since RapidJSON does not allow looking up an absent member
        // with []. A counter that is absent or not an integer adds no problem here, but
        // backwardsFrom() reports it if the earlier snapshot had it.
        if (record.HasMember(counter) && record[counter].IsInt64()) {
            state.counters[key + "/" + counter] = record[counter].GetInt64();
        }
    }
    if (record.HasMember("unlock_characters") && record["unlock_characters"].IsArray()) {
        // Just the length is kept: three unlocked characters give 3, whichever they are.
        state.counters[key + "/unlocked"] = record["unlock_characters"].Size();
    }
}

// The local top ten: ten records of a place, a score and a name; the sum of its scores never
// goes down (a score only ever pushes a lower one out).
void readRanking(const std::string& text, StoredState& state) {
    rapidjson::Document ranking;
    std::string why;
    if (!engine::parseJsonText(text, ranking, why) || !ranking.IsArray() || ranking.Size() != 10) {
        state.problems.push_back("RANKING: not ten records (" + why + ")");
        return;
    }
    // 64 bits wide because ten int scores can add up to more than an int holds.
    std::int64_t sum = 0;
    for (const auto& row : ranking.GetArray()) {
        if (!row.IsObject() || !row.HasMember("ranking") || !row["ranking"].IsInt() ||
            !row.HasMember("score") || !row["score"].IsInt() || !row.HasMember("name") ||
            !row["name"].IsString()) {
            state.problems.push_back("RANKING: a record is not a place, a score and a name");
            return;
        }
        sum += row["score"].GetInt();
    }
    // Stored only once all ten rows have passed, so a partial sum is never mistaken for a drop.
    // With scores 100, 200 ... 1000 the sum is 5500; a new 550 pushes out the 100 and makes it
    // 5950.
    state.counters["RANKING/score sum"] = sum;
}

// A file the game or the desktop host writes whole: its text must decipher (when protected)
// and parse.
void readWholeFile(const std::filesystem::path& path, bool protectedText, const std::string& assetKey,
                   StoredState& state) {
    std::error_code ec;
    // The error_code overload does not throw; a path that cannot be examined counts as absent,
    // like a file not written yet.
    if (!std::filesystem::exists(path, ec)) {
        return;
    }
    std::string text = slurp(path);
    const std::string name = path.filename().string();
    if (protectedText) {
        std::string plain;
        if (!host::Security::decrypt(text, assetKey, plain)) {
            state.problems.push_back(name + ": does not decipher");
            return;
        }
        text = plain;
    }
    rapidjson::Document document;
    std::string why;
    if (!engine::parseJsonText(text, document, why)) {
        state.problems.push_back(name + ": does not parse (" + why + ")");
    }
}

} // namespace

StoredState StoredState::read(const std::string& dataDir, const std::string& assetKey) {
    namespace fs = std::filesystem;
    StoredState state;
    std::error_code ec;
    // If the folder cannot be opened, the iterator equals the end and the loop body never runs.
    for (const auto& entry : fs::directory_iterator(dataDir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".corrupt-") != std::string::npos) {
            state.problems.push_back(name + ": a settings file was moved aside");
        }
    }
    readWholeFile(fs::path(dataDir) / "game_config.json", true, assetKey, state);
    readWholeFile(fs::path(dataDir) / "games_service.json", false, assetKey, state);
    const fs::path file = fs::path(dataDir) / "settings.json";
    if (!fs::exists(file, ec)) {
        // Problems found so far are still returned, with no counters.
        return state;
    }
    rapidjson::Document settings;
    std::string why;
    if (!engine::parseJsonText(slurp(file), settings, why, engine::JsonEncoding::AnyBytes) ||
        !settings.IsObject()) {
        state.problems.push_back("settings.json: does not parse (" + why + ")");
        return state;
    }
    for (const char* counter : kSettingsCounters) {
        if (settings.HasMember(counter) && settings[counter].IsInt64()) {
            state.counters[counter] = settings[counter].GetInt64();
        }
    }
    if (settings.HasMember("RANKING") && settings["RANKING"].IsString()) {
        readRanking(settings["RANKING"].GetString(), state);
    }
    // Indexed rather than iterated: comparing RapidJSON member iterators is ambiguous in C++20.
    for (rapidjson::SizeType i = 0; i < settings.MemberCount(); ++i) {
        const auto& member = *(settings.MemberBegin() + i);
        // Built with its explicit length, so a zero byte inside the name does not cut it short.
        const std::string key(member.name.GetString(), member.name.GetStringLength());
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        if (key.rfind("character_", 0) == 0 && member.value.IsString()) {
            readRecord(key, std::string(member.value.GetString(), member.value.GetStringLength()), assetKey,
                       state);
        }
    }
    return state;
}

// Walks the earlier counters, so one that is new here is not reported, and an equal value passes.
// PLAY_COUNT 7 before and 5 now gives "PLAY_COUNT went from 7 to 5"; if it has vanished, the line
// ends in "nothing".
std::vector<std::string> StoredState::backwardsFrom(const StoredState& earlier) const {
    std::vector<std::string> lines;
    for (const auto& [name, value] : earlier.counters) {
        const auto now = counters.find(name);
        if (now == counters.end() || now->second < value) {
            lines.push_back(name + " went from " + std::to_string(value) + " to " +
                            (now == counters.end() ? std::string("nothing") : std::to_string(now->second)));
        }
    }
    return lines;
}

} // namespace reliability
