#pragma once
// The character catalogue, the player's selected character and one unlock progress record per
// package. Game code submits play statistics at fixed moments (run end, daily login, a rewarded
// video watched); the records count them, unlock the characters whose thresholds are reached,
// and the manager reports new unlocks and completed packages to its listeners. submit() never
// stores: callers commit.
//
// Start-up sets the asset key (records are stored enciphered with it), then passes the
// deciphered catalogue text to init(). A catalogue that does not parse or lacks a member (or has
// one of the wrong type) is refused whole: the manager stays empty and logs one line.
//
// Owns the package records; retains registered listeners until they are removed or the manager
// is destroyed. Main thread only.

#include "engine/base/Ref.h"
#include "engine/base/Singleton.h"
#include "player/Character.h"
#include "player/CharacterListener.h"
#include "player/Package.h"
#include "player/PackageDB.h"

#include <map>
#include <string>
#include <vector>

class CharacterManager : public engine::Ref, public engine::Singleton<CharacterManager> {
    friend class engine::Singleton<CharacterManager>;

public:
    static constexpr const char* kSelectedCharacterKey = "SELECTED_CHARACTER";

    virtual std::vector<std::string> getPackageOrder() const { return m_packageOrder; }
    virtual std::vector<Package> getPackages() const { return m_packages; }

    // The key the package records are enciphered with; set before init(). Never logged.
    void setAssetKey(const std::string& key) { m_assetKey = key; }

    // Reads the catalogue (deciphered JSON text), builds the characters with their files, loads
    // every package record and, when nothing valid is selected yet, selects the first character.
    // False (logged once) when the catalogue is refused; the manager is then empty. Replaces
    // whatever an earlier init() loaded.
    [[nodiscard]] bool init(const std::string& text);

    // The package at that index; for an index outside the catalogue the first package (logged
    // once per call), or an empty Package when there is none.
    Package getPackage(int index) const;
    // The first package with that id, or an empty Package.
    Package getPackage(const std::string& packId) const;
    // A copy, or an empty Character for an unknown id.
    Character getCharacter(const std::string& charId) const;
    Character getSelectedCharacter() const;
    // Stores and flushes the selection, then tells the listeners.
    void setSelected(const std::string& charId);

    // The package's record, owned by the manager; null for an unknown id.
    PackageDB* getPackageDB(const std::string& packId) const;
    bool isPackageUnlocked(const std::string& packId) const;
    bool isCharacterUnlocked(const std::string& charId) const;
    // Unlock, store and tell the listeners (characters first, then the package); nothing when
    // already unlocked. unlockCharacter never reports a package, even the last one's.
    void unlockPackage(const std::string& packId);
    void unlockCharacter(const std::string& charId);

    // Counts a statistic in every package record (VIEW_ADS: only in the named character's) and
    // reports what it unlocked: first to `listener` (may be null, not registered), then to the
    // registered listeners. Does not store.
    void submit(CharacterListener* listener, PackageDB::Field field, int value, const std::string& charId);
    void submit(PackageDB::Field field, int value, const std::string& charId);
    // Store one / every package record (in packId order); false when one was not stored.
    [[nodiscard]] bool commit(const std::string& packId);
    [[nodiscard]] bool commitAll();

    // Registration order is broadcast order; a listener is registered once.
    void addListener(CharacterListener* listener);
    void removeListener(CharacterListener* listener);
    // Every listener whose target is `target`.
    void removeListener(engine::Ref* target);

    // Broadcasts to the listeners registered when the broadcast starts and still registered when
    // their turn comes; each gets its own copy.
    void onCharacterSelected(const Character& character);
    void onCharacterUnlocked(const std::vector<Character>& characters);
    void onPackageUnlocked(const std::vector<Package>& packages);

    CharacterManager(const CharacterManager&) = delete;
    CharacterManager& operator=(const CharacterManager&) = delete;

protected:
    CharacterManager() = default;
    ~CharacterManager() override = default;

private:
    template <typename Argument, typename Callback>
    void broadcast(Callback CharacterListener::*callback, const Argument& argument);
    bool isRegistered(const CharacterListener* listener) const;
    void clear();

    std::vector<std::string> m_packageOrder;
    std::vector<Package> m_packages;
    std::map<std::string, Character> m_characters;
    std::map<std::string, engine::RefPtr<PackageDB>> m_packageDBs;
    std::vector<engine::RefPtr<CharacterListener>> m_listeners;
    std::string m_assetKey;
};
