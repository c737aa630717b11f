/*
 * Reads the game's settings from a JSON text and answers lookups by level. parse() fills a
 * separate object through Reader, whose calls are chained with "ok &&" so that the first failure
 * stops all further reading and its reason reaches the log. The members are replaced only after
 * the last level row has been read, so a refused text leaves the previous settings in force.
 */
#include "rules/GameConfiguration.h"

#include "engine/base/JsonText.h"
#include "engine/base/Log.h"

namespace {

using rapidjson::Value;

// Reads members into `out`; the first missing or mistyped key stops the read with a reason.
class Reader {
public:
    // Holds a reference to the caller's string, which must outlive the reader.
    explicit Reader(std::string& why) : m_why(why) {}

    const Value* object(const Value& parent, const char* key, const char* where) {
        const Value* v = find(parent, key, where);
        if (v && !v->IsObject()) {
            return wrong(key, where, "an object");
        }
        return v;
    }
    const Value* array(const Value& parent, const char* key, const char* where) {
        const Value* v = find(parent, key, where);
        if (v && !v->IsArray()) {
            return wrong(key, where, "an array");
        }
        return v;
    }
    bool integer(const Value& parent, const char* key, const char* where, int& out) {
        const Value* v = find(parent, key, where);
        // IsInt() refuses 3.0 as well as values beyond the range of int, so a whole number must be
        // written without a fraction.
        if (!v || !v->IsInt()) {
            // A missing key already has its reason from find(), so v is null and wrong() is not
            // called. For a wrong type wrong() sets the reason, and its null pointer counts as
            // false.
            return v && wrong(key, where, "an integer");
        }
        out = v->GetInt();
        return true;
    }
    bool number(const Value& parent, const char* key, const char* where, float& out) {
        const Value* v = find(parent, key, where);
        if (!v || !v->IsNumber()) {
            return v && wrong(key, where, "a number");
        }
        out = static_cast<float>(v->GetDouble());
        return true;
    }
    bool text(const Value& parent, const char* key, const char* where, std::string& out) {
        const Value* v = find(parent, key, where);
        if (!v || !v->IsString()) {
            return v && wrong(key, where, "a string");
        }
        out.assign(v->GetString(), v->GetStringLength());
        return true;
    }
    // Optional keys: absent keeps `out` (the default), present must have the right type.
    bool optionalInteger(const Value& parent, const char* key, const char* where, int& out) {
        // A key present with a JSON null is not absent: it goes on to the type check and is
        // refused.
        return !parent.HasMember(key) || integer(parent, key, where, out);
    }
    bool optionalNumber(const Value& parent, const char* key, const char* where, float& out) {
        return !parent.HasMember(key) || number(parent, key, where, out);
    }

private:
    // The parent must be an object, as FindMember() requires; object() and the IsObject() checks
    // in parse() see to that. `where` brings its own leading space, giving for example:
    // "max_point" is missing in "time".
    const Value* find(const Value& parent, const char* key, const char* where) {
        auto it = parent.FindMember(key);
        if (it == parent.MemberEnd()) {
            m_why = std::string("\"") + key + "\" is missing" + where;
            return nullptr;
        }
        return &it->value;
    }
    std::nullptr_t wrong(const char* key, const char* where, const char* expected) {
        m_why = std::string("\"") + key + "\"" + where + " is not " + expected;
        return nullptr;
    }

    std::string& m_why;
};

} // namespace

bool GameConfiguration::parse(const std::string& json) {
    rapidjson::Document doc;
    std::string why;
    GameConfiguration next; // read aside, so a refused document changes nothing
    // Starts from the current fever settings, so whatever the reads below do not set keeps its
    // value through a successful parse.
    next.m_feverInfo = m_feverInfo;
    Reader r(why);
    bool ok = engine::parseJsonText(json, doc, why);
    if (!ok) {
        why = "not JSON: " + why;
    } else if (!doc.IsObject()) {
        why = "the document is not a JSON object";
        ok = false;
    }
    // The pointers taken from here on point into doc and are valid only while it lives. The test
    // of ok keeps a lookup off a document that is not an object, and the chains below keep a null
    // section from being followed.
    const Value* android = ok ? r.object(doc, "android", "") : nullptr;
    ok = ok && android && r.text(*android, "store", " in \"android\"", next.m_storeUrl);
    ok = ok && r.integer(doc, "max_score", "", next.m_maxScore);
    ok = ok && r.integer(doc, "continue_condition", "", next.m_continueCondition);
    ok = ok && r.integer(doc, "continuation", "", next.m_continuation);

    const Value* time = ok ? r.object(doc, "time", "") : nullptr;
    ok = ok && time;
    const char* inTime = " in \"time\"";
    ok = ok && r.number(*time, "max_point", inTime, next.m_timeInfo.maxPoint) &&
         r.number(*time, "first_point", inTime, next.m_timeInfo.firstPoint) &&
         r.number(*time, "continue_point", inTime, next.m_timeInfo.continuePoint) &&
         r.number(*time, "increase_point_per_hit", inTime, next.m_timeInfo.increasePointPerHit) &&
         r.number(*time, "draw_delay", inTime, next.m_timeInfo.drawDelay);

    const Value* fever = ok ? r.object(doc, "fever", "") : nullptr;
    ok = ok && fever;
    const char* inFever = " in \"fever\"";
    FeverInfo& f = next.m_feverInfo;
    ok = ok && r.number(*fever, "max_point", inFever, f.maxPoint) &&
         r.number(*fever, "rock_point", inFever, f.points[ROCK]) &&
         r.number(*fever, "scissors_point", inFever, f.points[SCISSORS]) &&
         r.number(*fever, "paper_point", inFever, f.points[PAPER]) &&
         r.number(*fever, "rock_n_roll_point", inFever, f.points[ROCK_N_ROLL]) &&
         r.number(*fever, "gage_duration", inFever, f.gageDuration) &&
         r.number(*fever, "duration", inFever, f.duration) &&
         r.number(*fever, "end_delay", inFever, f.endDelay);

    const Value* levels = ok ? r.array(doc, "levels", "") : nullptr;
    ok = ok && levels;
    for (rapidjson::SizeType i = 0; ok && i < levels->Size(); ++i) {
        const Value& row = (*levels)[i];
        const std::string where = " in level row " + std::to_string(i + 1);
        if (!row.IsObject()) {
            why = "level row " + std::to_string(i + 1) + " is not an object";
            ok = false;
            break;
        }
        // Optional keys start from the general settings, so "time", "fever" and "continuation"
        // must be read before the levels. The order within a row matters too: the fever hit
        // defaults to the row's own hit value. With 5 in "time" and 7 in the row, both become 7
        // unless the row also gives a fever value.
        LevelInfo info;
        ok = r.integer(row, "level", where.c_str(), info.level) &&
             r.integer(row, "begin_range", where.c_str(), info.beginRange) &&
             r.number(row, "decrease_point_per_sec", where.c_str(), info.decreasePointPerSec);
        info.increasePointPerHit = next.m_timeInfo.increasePointPerHit;
        ok = ok && r.optionalNumber(row, "increase_point_per_hit", where.c_str(), info.increasePointPerHit);
        info.increasePointPerFeverHit = info.increasePointPerHit;
        ok = ok && r.optionalNumber(row, "increase_point_per_fever_hit", where.c_str(),
                                    info.increasePointPerFeverHit);
        info.feverGageRate = 1.f;
        ok = ok && r.optionalNumber(row, "fever_gage_rate", where.c_str(), info.feverGageRate);
        info.gageDuration = f.gageDuration;
        ok = ok && r.optionalNumber(row, "gage_duration", where.c_str(), info.gageDuration);
        info.continuation = next.m_continuation;
        ok = ok && r.optionalInteger(row, "continuation", where.c_str(), info.continuation);
        // A row that failed is added as well, but the loop then ends and the whole object is
        // dropped.
        next.m_levelInfos.push_back(info);
    }

    if (!ok) {
        engine::Log::warning("game configuration refused (%s); keeping the previous one", why.c_str());
        return false;
    }
    m_storeUrl = std::move(next.m_storeUrl);
    m_maxScore = next.m_maxScore;
    m_continueCondition = next.m_continueCondition;
    m_continuation = next.m_continuation;
    m_timeInfo = next.m_timeInfo;
    m_feverInfo = std::move(next.m_feverInfo);
    m_levelInfos = std::move(next.m_levelInfos);
    return true;
}

// The last row counts as the highest level; its level number is not compared with the others. An
// empty list, which parse() accepts, gives a default LevelInfo.
LevelInfo GameConfiguration::getMaxLevelInfo() const {
    return m_levelInfos.empty() ? LevelInfo() : m_levelInfos.back();
}

// Finds the row by its place and not by its level field, so the rows must be listed as 1, 2, 3 and
// so on. With three such rows, level 3 reads index 2, while 0 and 4 give a default LevelInfo.
LevelInfo GameConfiguration::getLevelInfo(int level) const {
    if (level < 1 || level > getMaxLevelInfo().level || level > static_cast<int>(m_levelInfos.size())) {
        return LevelInfo();
    }
    return m_levelInfos[static_cast<std::size_t>(level - 1)];
}
