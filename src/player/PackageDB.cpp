/*
 * Tracks the play statistics and unlocked characters of one package and keeps them as an
 * enciphered JSON text in the settings. The constructor loads the record, or starts a new one when
 * it is absent or unreadable. After that submit() raises a counter and unlocks the characters
 * whose threshold it reaches, in memory alone: the caller has to call commit() to store the
 * change. The counters, the view counts per character and the unlock list are the shared state,
 * and toJson() and readRecord() must agree on their layout.
 */
#include "player/PackageDB.h"

#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/platform/Settings.h"
#include "framework/ZFSecurity.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

namespace {

// The statistics kept for the whole package, in record order.
constexpr PackageDB::Field kPackageFields[] = {PackageDB::BEST_SCORE,  PackageDB::TOTAL_SCORE,
                                               PackageDB::GAME_PLAY,   PackageDB::GAME_OVER,
                                               PackageDB::DAILY_LOGIN, PackageDB::FEVER};

// Adds in 64 bits and clamps, so a counter at 2147483647 stays there instead of overflowing, which
// is undefined for int.
int saturatingAdd(int a, int b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<int>(std::clamp<std::int64_t>(sum, INT_MIN, INT_MAX));
}

// The named member, or null. (Looked up without comparing member iterators: that is ambiguous in C++20.)
const rapidjson::Value* member(const rapidjson::Value& object, const std::string& name) {
    // Tests first because rapidjson's operator[] asserts on a missing name. The value passed in
    // must be an object.
    return object.HasMember(name.c_str()) ? &object[name.c_str()] : nullptr;
}

// Takes the length from rapidjson, so a text holding a zero character is not cut short.
std::string text(const rapidjson::Value& value) {
    return std::string(value.GetString(), value.GetStringLength());
}

} // namespace

// These names are the keys of the stored record. Changing one makes readRecord() refuse existing
// records. NONE and unknown values give an empty text.
std::string PackageDB::fieldName(Field field) {
    switch (field) {
    case BEST_SCORE:
        return "best_score";
    case TOTAL_SCORE:
        return "total_score";
    case GAME_PLAY:
        return "game_play";
    case GAME_OVER:
        return "game_over";
    case DAILY_LOGIN:
        return "daily_login";
    case FEVER:
        return "fever";
    case VIEW_ADS:
        return "view_ads";
    case NONE:
        break;
    }
    return {};
}

// load() runs in the body because it needs both the package and the key already in place.
PackageDB::PackageDB(const Package& package, std::string assetKey)
    : m_package(package), m_assetKey(std::move(assetKey)) {
    load();
}

// Gives every package statistic an entry, which submit() relies on: it ignores a field that has
// none. Only characters unlocked by views get a view count.
void PackageDB::startFresh() {
    m_fieldValues.clear();
    for (Field field : kPackageFields) {
        m_fieldValues[field] = 0;
    }
    m_viewAdsValues.clear();
    for (const Character& character : m_package.characters) {
        if (character.unlockType == VIEW_ADS) {
            m_viewAdsValues[character.charId] = 0;
        }
    }
    m_unlockCharacters.clear();
}

// What a new player has in this package.
void PackageDB::unlockFreeCharacters() {
    for (const Character& character : m_package.characters) {
        if (character.unlockType == NONE) {
            unlockCharacter(character.charId);
        }
    }
}

void PackageDB::load() {
    startFresh();
    engine::Settings* settings = engine::Settings::getInstance();
    const std::string key = recordKey(m_package.packId);
    const std::string stored = settings->getString(key);
    // The kind is asked for separately from the text, to tell a value of another kind from an
    // absent one.
    const engine::Settings::Kind kind = settings->getKind(key);
    if (kind != engine::Settings::Kind::Absent && kind != engine::Settings::Kind::Text) {
        // Another kind than text (a number, a list...): kept as its JSON text.
        const std::string backup = settings->keepAside(key);
        engine::Log::warning(
            "package \"%s\": stored record is not a text; kept it under \"%s\", starting afresh",
            m_package.packId.c_str(), backup.c_str());
        unlockFreeCharacters();
        (void)commit();
        return;
    }
    if (stored.empty()) {
        unlockFreeCharacters();
        // A package without free characters stores nothing yet, as its record would hold only
        // zeros.
        if (!m_unlockCharacters.empty()) {
            (void)commit();
        }
        return;
    }

    std::string problem;
    const std::string json = zanfir::ZFSecurity::decryptAES256(stored, m_assetKey);
    if (json.empty()) {
        problem = "does not decipher";
    } else {
        (void)readRecord(json, problem);
    }
    if (!problem.empty()) {
        // Must come before the commit() below, which writes to the same key.
        const std::string backup = settings->keepAside(key);
        engine::Log::warning("package \"%s\": stored record %s; kept it under \"%s\", starting afresh",
                             m_package.packId.c_str(), problem.c_str(), backup.c_str());
        // readRecord() may have filled in some values before it met the problem; this clears them
        // so no half-read record survives.
        startFresh();
        unlockFreeCharacters();
        // Stored at once, so the unreadable text is not backed up again at every start.
        (void)commit();
        return;
    }

    // Thresholds lowered by a catalogue update unlock silently.
    bool unlocked = false;
    for (const Character& character : m_package.characters) {
        // With a stored total score of 500, a threshold lowered from 600 to 450 unlocks the
        // character here. No callback is told.
        if (!isCharacterUnlocked(character.charId) &&
            getUnlockFieldValue(character) >= character.unlockAmount) {
            // The append stands on the left so that it runs for each character; the other way
            // round, || would skip it after the first success.
            unlocked = appendUnlocked(character.charId) || unlocked;
        }
    }
    if (unlocked) {
        (void)commit();
    }
}

// Writes straight into the members and stops at the first problem, so after false they may be
// partly filled and the caller must reset them. Keys it does not know are ignored.
bool PackageDB::readRecord(const std::string& json, std::string& problem) {
    rapidjson::Document doc;
    std::string why;
    if (!engine::parseJsonText(json, doc, why)) {
        problem = "does not parse (" + why + ")";
        return false;
    }
    if (!doc.IsObject()) {
        problem = "is not a JSON object";
        return false;
    }
    for (Field field : kPackageFields) {
        const rapidjson::Value* count = member(doc, fieldName(field));
        // IsInt() also refuses fractions and numbers outside the int range, so GetInt() is valid
        // below.
        if (!count || !count->IsInt()) {
            problem = "has no integer \"" + fieldName(field) + "\"";
            return false;
        }
        m_fieldValues[field] = count->GetInt();
    }
    const rapidjson::Value* viewAds = member(doc, "view_ads");
    if (!viewAds || !viewAds->IsArray()) {
        problem = "has no \"view_ads\" array";
        return false;
    }
    for (const rapidjson::Value& entry : viewAds->GetArray()) {
        if (!entry.IsObject() || entry.MemberCount() == 0 || !entry.MemberBegin()->value.IsInt()) {
            problem = "has a \"view_ads\" entry that is not {charId: integer}";
            return false;
        }
        // Only the first member of an entry is read. If an id occurs twice, the later count wins,
        // and ids not in the catalogue are kept.
        m_viewAdsValues[text(entry.MemberBegin()->name)] = entry.MemberBegin()->value.GetInt();
    }
    const rapidjson::Value* unlocked = member(doc, "unlock_characters");
    if (!unlocked || !unlocked->IsArray()) {
        problem = "has no \"unlock_characters\" array";
        return false;
    }
    for (const rapidjson::Value& id : unlocked->GetArray()) {
        if (!id.IsString()) {
            problem = "has an \"unlock_characters\" entry that is not a text";
            return false;
        }
        // Goes through appendUnlocked(), which drops empty and repeated ids from the stored list.
        unlockCharacter(text(id));
    }
    return true;
}

// A package with no characters counts as unlocked, since all_of is true for an empty range.
bool PackageDB::isPackageUnlocked() const {
    // Counted over the package's own characters: a stored id the catalogue no longer lists stays
    // in the record but unlocks nothing.
    return std::all_of(m_package.characters.begin(), m_package.characters.end(),
                       [this](const Character& c) { return isCharacterUnlocked(c.charId); });
}

bool PackageDB::isCharacterUnlocked(const std::string& charId) const {
    return std::find(m_unlockCharacters.begin(), m_unlockCharacters.end(), charId) !=
           m_unlockCharacters.end();
}

int PackageDB::getFieldValue(Field field) const {
    const auto it = m_fieldValues.find(field);
    return it == m_fieldValues.end() ? 0 : it->second;
}

int PackageDB::getViewAdsValue(const std::string& charId) const {
    const auto it = m_viewAdsValues.find(charId);
    return it == m_viewAdsValues.end() ? 0 : it->second;
}

// Progress to compare with unlockAmount. An unlocked character reports the full amount whatever
// its counter says: one that needs 50 and was opened by unlockPackage() at 12 reads 50.
int PackageDB::getUnlockFieldValue(const Character& character) const {
    if (isCharacterUnlocked(character.charId)) {
        return character.unlockAmount;
    }
    // Relies on the numbering of Field: the package statistics must lie between BEST_SCORE and
    // FEVER, with unlockType using the same numbers.
    if (character.unlockType >= BEST_SCORE && character.unlockType <= FEVER) {
        return getFieldValue(static_cast<Field>(character.unlockType));
    }
    if (character.unlockType == VIEW_ADS) {
        return getViewAdsValue(character.charId);
    }
    return 0;
}

std::vector<Character> PackageDB::getLockedCharacters() const {
    std::vector<Character> locked;
    for (const Character& character : m_package.characters) {
        if (!isCharacterUnlocked(character.charId)) {
            locked.push_back(character);
        }
    }
    return locked;
}

// The one place that extends the list, so it stays free of empty and duplicate ids. True means the
// character is newly unlocked, which submit() uses to report it once.
bool PackageDB::appendUnlocked(const std::string& charId) {
    if (charId.empty() || isCharacterUnlocked(charId)) {
        return false;
    }
    m_unlockCharacters.push_back(charId);
    return true;
}

void PackageDB::unlockCharacter(const std::string& charId) {
    (void)appendUnlocked(charId);
}

void PackageDB::unlockPackage() {
    if (isPackageUnlocked()) {
        return;
    }
    for (const Character& character : m_package.characters) {
        unlockCharacter(character.charId);
    }
}

// Counts only while it can matter: once no locked character depends on the field, the call returns
// and the counter stands still.
void PackageDB::submit(const UnlockCallback& callback, Field field, int value, const std::string& charId) {
    if (isPackageUnlocked()) {
        return;
    }
    // Fields outside the range become NONE. Even if a NONE character is still locked, such a field
    // has no entry in m_fieldValues and the call ends there.
    const int type = field >= BEST_SCORE && field <= VIEW_ADS ? field : NONE;
    const bool anyToUnlock =
        std::any_of(m_package.characters.begin(), m_package.characters.end(), [&](const Character& c) {
            return c.unlockType == type && !isCharacterUnlocked(c.charId);
        });
    if (!anyToUnlock) {
        return;
    }

    int newValue = 0;
    if (field == VIEW_ADS) {
        // Views belong to one character, so without an id there is nothing to count them for.
        if (charId.empty()) {
            return;
        }
        newValue = saturatingAdd(getViewAdsValue(charId), value);
        m_viewAdsValues[charId] = newValue;
    } else {
        const auto it = m_fieldValues.find(field);
        if (it == m_fieldValues.end()) {
            return;
        }
        // The best score keeps the larger value, the others add up: from 80, submitting 70 leaves
        // a best score at 80 but takes a total score to 150.
        newValue = field == BEST_SCORE ? std::max(it->second, value) : saturatingAdd(it->second, value);
        it->second = newValue;
    }

    std::vector<Character> unlocked;
    for (const Character& character : m_package.characters) {
        if (character.unlockType != type || newValue < character.unlockAmount) {
            continue;
        }
        // The new count is this character's own, so it must not unlock others with the same or a
        // lower threshold.
        if (field == VIEW_ADS && character.charId != charId) {
            continue;
        }
        if (appendUnlocked(character.charId)) {
            unlocked.push_back(character);
        }
    }
    // Called once with all the new characters together, after the state is updated, so the
    // callback can already read them as unlocked and commit().
    if (!unlocked.empty() && callback) {
        callback(unlocked);
    }
}

// Writes the layout readRecord() demands: an integer for each statistic, then both arrays even
// when empty, since a missing one would make the record unreadable.
std::string PackageDB::toJson() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (Field field : kPackageFields) {
        const std::string name = fieldName(field);
        writer.Key(name.data(), static_cast<rapidjson::SizeType>(name.size()));
        writer.Int(getFieldValue(field));
    }
    writer.Key("view_ads");
    writer.StartArray();
    for (const auto& [charId, count] : m_viewAdsValues) {
        // Each count is an object of its own with the id as key, such as {"c1":3}, which is why
        // the reader looks at the first member.
        writer.StartObject();
        writer.Key(charId.data(), static_cast<rapidjson::SizeType>(charId.size()), true);
        writer.Int(count);
        writer.EndObject();
    }
    writer.EndArray();
    writer.Key("unlock_characters");
    writer.StartArray();
    for (const std::string& charId : m_unlockCharacters) {
        writer.String(charId.data(), static_cast<rapidjson::SizeType>(charId.size()), true);
    }
    writer.EndArray();
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

bool PackageDB::commit() {
    const std::string protectedText = zanfir::ZFSecurity::encryptAES256(toJson(), m_assetKey);
    // Returns before touching the settings, so the record stored earlier stays as it was.
    if (protectedText.empty()) {
        engine::Log::error("package \"%s\": record not stored: enciphering gave nothing",
                           m_package.packId.c_str());
        return false;
    }
    engine::Settings* settings = engine::Settings::getInstance();
    settings->setString(recordKey(m_package.packId), protectedText);
    // The result is that of the flush; on false the new text has already been handed to the
    // settings.
    return settings->flush();
}

// A readable dump of the state in memory, which may be ahead of the stored record until commit()
// runs.
std::string PackageDB::toString() const {
    std::string out = "PackageDB {\n";
    out += "\tpackId: " + m_package.packId + "\n";
    out += std::string("\tisUnlocked: ") + (isPackageUnlocked() ? "1" : "0") + "\n";
    for (const auto& [field, value] : m_fieldValues) {
        out += "\t" + fieldName(field) + ": " + std::to_string(value) + "\n";
    }
    for (const auto& [charId, count] : m_viewAdsValues) {
        out += "\tviewAds " + charId + ": " + std::to_string(count) + "\n";
    }
    out += "\tunlockCharacters: ";
    for (const std::string& charId : m_unlockCharacters) {
        out += charId + ", ";
    }
    out += "\n}";
    return out;
}
