#pragma once
// The player's unlock progress in one package: the play statistics that unlock its characters
// (BEST_SCORE to FEVER for the whole package, VIEW_ADS per character) and the ids of the
// characters unlocked so far, in unlock order. Owned by the CharacterManager, one per package.
//
// Stored in the settings under "character_<packId>" as the record's compact JSON, enciphered
// with the asset key:
//     {"best_score":0,"total_score":0,"game_play":0,"game_over":0,"daily_login":0,"fever":0,
//      "view_ads":[{"<charId>":0}, ...],"unlock_characters":["<charId>", ...]}
// (one line; view_ads in ascending charId order). Nothing here stores except commit().
//
// A stored record that does not decipher, is not a record of that form or is not a text at all
// is never overwritten blindly: it is first kept aside by the settings (Settings::keepAside:
// "backup_character_<packId>", or "_2", "_3", ... when that holds another text), one line is
// logged, and the package starts afresh as for a new player, stored at once. The backup key
// cannot clash with a record key, which always starts with "character_".

#include "engine/base/Ref.h"
#include "engine/platform/Settings.h"
#include "player/Character.h"
#include "player/Package.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class PackageDB : public engine::Ref {
public:
    // The play statistics that unlock characters; also the values of Character::unlockType.
    enum Field : int {
        NONE = 0,
        BEST_SCORE = 1,
        TOTAL_SCORE = 2,
        GAME_PLAY = 3,
        GAME_OVER = 4,
        DAILY_LOGIN = 5,
        FEVER = 6,
        VIEW_ADS = 7,
    };
    using UnlockCallback = std::function<void(const std::vector<Character>&)>;

    static constexpr const char* kRecordKeyPrefix = "character_";

    // The key name of a statistic in the record ("best_score", ...); "" for NONE and any value
    // outside 1 to 7.
    static std::string fieldName(Field field);
    static std::string recordKey(const std::string& packId) { return kRecordKeyPrefix + packId; }
    static std::string backupKey(const std::string& packId) {
        return engine::Settings::backupKey(recordKey(packId));
    }

    // Loads the package's stored record, or starts it for a new player: free characters are
    // unlocked and stored. Characters whose threshold the stored statistics already reach (after
    // a catalogue change) are unlocked silently and stored. Reads the settings and calls the
    // cipher: point the writable path first. The key is never logged.
    PackageDB(const Package& package, std::string assetKey);
    PackageDB(const PackageDB&) = delete;
    PackageDB& operator=(const PackageDB&) = delete;

    virtual Package getPackage() const { return m_package; }

    // True when every character of the package is unlocked (so a package without characters is
    // unlocked); stored ids of characters the package does not list are kept but not counted.
    bool isPackageUnlocked() const;
    bool isCharacterUnlocked(const std::string& charId) const;
    int getFieldValue(Field field) const;
    int getViewAdsValue(const std::string& charId) const;
    // The progress the shop shows: the unlock amount once unlocked, else the statistic's value.
    int getUnlockFieldValue(const Character& character) const;
    std::vector<Character> getLockedCharacters() const;

    // Ignores empty and already unlocked ids.
    void unlockCharacter(const std::string& charId);
    void unlockPackage();
    // Counts a statistic and unlocks the characters it now reaches; the callback (may be empty)
    // gets them. A statistic that can unlock nothing more in this package is not counted at all.
    // charId matters only for VIEW_ADS (and is then required). Sums saturate at the int range.
    void submit(const UnlockCallback& callback, Field field, int value, const std::string& charId);
    // Stores the record and flushes. False (logged) when it cannot be enciphered or written; the
    // stored record is then left as it was.
    [[nodiscard]] bool commit();

    // The record's JSON text before enciphering.
    std::string toJson() const;
    // Diagnostic dump, for inspection only.
    std::string toString() const;

private:
    void load();
    // Fills the state from a record's JSON text, all or nothing; on false `problem` says why.
    bool readRecord(const std::string& json, std::string& problem);
    void startFresh();
    void unlockFreeCharacters();
    bool appendUnlocked(const std::string& charId);

    Package m_package;
    std::map<Field, int> m_fieldValues;
    std::map<std::string, int> m_viewAdsValues;
    std::vector<std::string> m_unlockCharacters;
    const std::string m_assetKey;
};
