/*
 * Turns catalogue text into packages, a character index and one progress record per package, and
 * passes unlock and selection news to listeners. Reading is staged: the text is parsed into a
 * local catalogue, the characters get their file lists, and then the records are built from the
 * finished packages. Selection lives in Settings and is looked up in the index on demand, so it is
 * not cached here. Unlock calls change the records first and broadcast afterwards, and callbacks
 * may therefore query or change the manager.
 */
#include "player/CharacterManager.h"

#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/platform/Settings.h"
#include "player/CharacterResourceHelper.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cassert>
#include <utility>

namespace {

// Staging area for one read, so that a refused text never reaches the manager's own members.
struct Catalogue {
    std::vector<std::string> packageOrder;
    std::vector<Package> packages;
};

// Reads members of one catalogue object; the first missing or mistyped one is remembered with
// its path ("packages[1].characters[0].unlock_type") and makes every later read fail too.
class CatalogueReader {
public:
    // An empty m_problem is the success state, so fail() has to be given a non-empty text.
    bool failed() const { return !m_problem.empty(); }
    const std::string& problem() const { return m_problem; }
    // Keeps the first problem: later ones may only be consequences of it.
    void fail(const std::string& problem) {
        if (m_problem.empty()) {
            m_problem = problem;
        }
    }

    // `path` is a ready prefix: empty at the root, otherwise ending in a dot. With "packages[0]."
    // and "pack_id" the message reads "packages[0].pack_id is missing or not a text". The returned
    // pointer refers into the document and is valid only while that lives.
    const rapidjson::Value* member(const rapidjson::Value& object, const char* name, const std::string& path,
                                   bool (rapidjson::Value::*isType)() const, const char* typeName) {
        if (failed()) {
            return nullptr;
        }
        // HasMember rather than FindMember: comparing member iterators is ambiguous in C++20.
        if (!object.HasMember(name) || !(object[name].*isType)()) {
            fail(path + name + " is missing or not " + typeName);
            return nullptr;
        }
        return &object[name];
    }
    // Passing the length keeps texts with embedded zero characters whole. The empty text returned
    // on failure is a placeholder; readCatalogue() discards the result once the reader has failed.
    std::string text(const rapidjson::Value& object, const char* name, const std::string& path) {
        const rapidjson::Value* v = member(object, name, path, &rapidjson::Value::IsString, "a text");
        return v ? std::string(v->GetString(), v->GetStringLength()) : std::string();
    }
    // IsInt accepts only whole numbers stored as such within the int range: 3 passes, 3.0 and
    // 3000000000 are refused.
    int integer(const rapidjson::Value& object, const char* name, const std::string& path) {
        const rapidjson::Value* v = member(object, name, path, &rapidjson::Value::IsInt, "an integer");
        return v ? v->GetInt() : 0;
    }
    // Whole numbers are accepted too, so 12 and 12.5 are both valid positions.
    float number(const rapidjson::Value& object, const char* name, const std::string& path) {
        const rapidjson::Value* v = member(object, name, path, &rapidjson::Value::IsNumber, "a number");
        return v ? static_cast<float>(v->GetDouble()) : 0.f;
    }
    const rapidjson::Value* array(const rapidjson::Value& object, const char* name, const std::string& path) {
        return member(object, name, path, &rapidjson::Value::IsArray, "an array");
    }

private:
    std::string m_problem;
};

// The reads need no checks in between, because after the first failure the rest return defaults.
// The file lists and the punch sound stay empty here; init() fills them.
Character readCharacter(CatalogueReader& reader, const rapidjson::Value& object, const std::string& packId,
                        const std::string& path) {
    Character character;
    character.packId = packId;
    character.charId = reader.text(object, "char_id", path);
    character.name = reader.text(object, "name", path);
    character.unlockType = reader.integer(object, "unlock_type", path);
    character.unlockAmount = reader.integer(object, "unlock_amount", path);
    character.unlockDesc = reader.text(object, "unlock_desc", path);
    character.feverGagePos.x = reader.number(object, "fever_gage_pos_x", path);
    character.feverGagePos.y = reader.number(object, "fever_gage_pos_y", path);
    return character;
}

// All or nothing: false with the reason in `problem`, and `out` untouched.
bool readCatalogue(const std::string& text, Catalogue& out, std::string& problem) {
    rapidjson::Document doc;
    std::string why;
    if (!engine::parseJsonText(text, doc, why)) {
        problem = "does not parse (" + why + ")";
        return false;
    }
    if (!doc.IsObject()) {
        problem = "is not a JSON object";
        return false;
    }
    // One reader serves the whole document, so a failure in the package order also stops the
    // packages from being read.
    CatalogueReader reader;
    Catalogue catalogue;
    if (const rapidjson::Value* order = reader.array(doc, "package_order", "")) {
        for (rapidjson::SizeType i = 0; i < order->Size() && !reader.failed(); ++i) {
            const rapidjson::Value& id = (*order)[i];
            if (!id.IsString()) {
                reader.fail("package_order[" + std::to_string(i) + "] is not a text");
            } else {
                catalogue.packageOrder.emplace_back(id.GetString(), id.GetStringLength());
            }
        }
    }
    // An empty array is valid and gives a catalogue without packages; a missing one is a failure.
    if (const rapidjson::Value* packages = reader.array(doc, "packages", "")) {
        for (rapidjson::SizeType p = 0; p < packages->Size() && !reader.failed(); ++p) {
            const std::string packPath = "packages[" + std::to_string(p) + "]";
            const rapidjson::Value& packObject = (*packages)[p];
            if (!packObject.IsObject()) {
                reader.fail(packPath + " is not an object");
                break;
            }
            Package package;
            package.packId = reader.text(packObject, "pack_id", packPath + ".");
            package.name = reader.text(packObject, "name", packPath + ".");
            const rapidjson::Value* characters = reader.array(packObject, "characters", packPath + ".");
            // `characters` is null when the array or an earlier member of this package failed,
            // hence the test before Size().
            for (rapidjson::SizeType c = 0; characters && c < characters->Size() && !reader.failed(); ++c) {
                const std::string charPath = packPath + ".characters[" + std::to_string(c) + "]";
                const rapidjson::Value& charObject = (*characters)[c];
                if (!charObject.IsObject()) {
                    reader.fail(charPath + " is not an object");
                    break;
                }
                package.characters.push_back(
                    readCharacter(reader, charObject, package.packId, charPath + "."));
            }
            // A package cut short by a failure can still be added here; the check after the loop
            // keeps it from getting out.
            catalogue.packages.push_back(std::move(package));
        }
    }
    if (reader.failed()) {
        problem = reader.problem();
        return false;
    }
    out = std::move(catalogue);
    return true;
}

} // namespace

// Drops only what a catalogue brings in. Listeners and the asset key stay, so they carry over to
// another init().
void CharacterManager::clear() {
    m_packageOrder.clear();
    m_packages.clear();
    m_characters.clear();
    m_packageDBs.clear();
}

// Clearing comes before reading, which is why a refused text leaves the manager empty rather than
// holding the previous catalogue.
bool CharacterManager::init(const std::string& text) {
    clear();
    Catalogue catalogue;
    std::string problem;
    if (!readCatalogue(text, catalogue, problem)) {
        engine::Log::error("character catalogue refused: %s; no characters loaded", problem.c_str());
        return false;
    }
    // The files are probed once here; the records carry them from now on.
    for (Package& package : catalogue.packages) {
        // Iterates by reference so the files land in the package's own character; the copy for the
        // index is taken last and carries them too. If a charId occurs twice, the index keeps the
        // later one.
        for (Character& character : package.characters) {
            character.idleAnims = CharacterResourceHelper::getIdleAnimationFiles(character);
            character.attackAnims = CharacterResourceHelper::getAttackAnimationFiles(character);
            character.punchSound = CharacterResourceHelper::getPunchSoundFile(character);
            m_characters.insert_or_assign(character.charId, character);
        }
    }
    m_packageOrder = std::move(catalogue.packageOrder);
    m_packages = std::move(catalogue.packages);
    assert(!m_assetKey.empty() && "set the asset key before init()");
    // Runs after the files are filled in and the packages moved into place, so each record is
    // built from a complete package.
    for (const Package& package : m_packages) {
        m_packageDBs.insert_or_assign(package.packId,
                                      engine::RefPtr<PackageDB>(new PackageDB(package, m_assetKey)));
    }

    // Nothing selected yet, or a character the catalogue no longer has: the first one it lists.
    const std::string selected = engine::Settings::getInstance()->getString(kSelectedCharacterKey);
    // A stored selection that is still in the catalogue is left alone, and no listener is told.
    // Packages without characters are passed over; if all are empty, nothing is selected.
    if (selected.empty() || m_characters.count(selected) == 0) {
        for (const Package& package : m_packages) {
            if (!package.characters.empty()) {
                if (!selected.empty()) {
                    engine::Log::info(
                        "selected character \"%s\" is gone from the catalogue: selecting \"%s\"",
                        selected.c_str(), package.characters.front().charId.c_str());
                }
                // Needs m_characters to be filled already, because setSelected() looks the
                // character up to broadcast it.
                setSelected(package.characters.front().charId);
                break;
            }
        }
    }
    return true;
}

Package CharacterManager::getPackage(int index) const {
    // With two packages, indexes 0 and 1 are served directly, while 2 and -1 both fall back to
    // package 0.
    if (index < 0 || static_cast<std::size_t>(index) >= m_packages.size()) {
        // A caller with an index from a larger catalogue (the shop opens on the second page).
        if (m_packages.empty()) {
            return {};
        }
        engine::Log::warning("no package at index %d of %zu: using the first", index, m_packages.size());
        return m_packages.front();
    }
    return m_packages[static_cast<std::size_t>(index)];
}

Package CharacterManager::getPackage(const std::string& packId) const {
    const auto it = std::find_if(m_packages.begin(), m_packages.end(),
                                 [&](const Package& package) { return package.packId == packId; });
    return it == m_packages.end() ? Package() : *it;
}

Character CharacterManager::getCharacter(const std::string& charId) const {
    const auto it = m_characters.find(charId);
    return it == m_characters.end() ? Character() : it->second;
}

// Gives an empty Character when nothing is stored or the stored id is unknown.
Character CharacterManager::getSelectedCharacter() const {
    return getCharacter(engine::Settings::getInstance()->getString(kSelectedCharacterKey));
}

// The setting is written before the broadcast, so a listener that calls getSelectedCharacter()
// sees the new choice. The id is stored as given, without testing that it is known or unlocked;
// that is up to the caller.
void CharacterManager::setSelected(const std::string& charId) {
    engine::Settings* settings = engine::Settings::getInstance();
    settings->setString(kSelectedCharacterKey, charId);
    (void)settings->flush(); // a failed write is logged by the store
    onCharacterSelected(getCharacter(charId));
}

PackageDB* CharacterManager::getPackageDB(const std::string& packId) const {
    const auto it = m_packageDBs.find(packId);
    return it == m_packageDBs.end() ? nullptr : it->second.get();
}

// An unknown package counts as locked.
bool CharacterManager::isPackageUnlocked(const std::string& packId) const {
    const PackageDB* db = getPackageDB(packId);
    return db && db->isPackageUnlocked();
}

// Asks the records, which hold the progress, instead of the index; the id alone does not say which
// package to ask, so the search stops at the first record that says yes.
bool CharacterManager::isCharacterUnlocked(const std::string& charId) const {
    return std::any_of(m_packageDBs.begin(), m_packageDBs.end(),
                       [&](const auto& entry) { return entry.second->isCharacterUnlocked(charId); });
}

void CharacterManager::unlockPackage(const std::string& packId) {
    // Held by a counted pointer because a listener may call init() during the broadcasts, which
    // drops the manager's own reference while the record is still needed below.
    const engine::RefPtr<PackageDB> db = getPackageDB(packId);
    if (!db || db->isPackageUnlocked()) {
        return;
    }
    // Collected before the unlock, since afterwards the record could no longer tell which
    // characters this call opened.
    const std::vector<Character> characters = db->getLockedCharacters();
    db->unlockPackage();
    (void)db->commit(); // logged when it fails; the unlock still holds for this session
    // A callback may release the last outside reference to the manager, and a second broadcast
    // follows.
    const engine::RefPtr<CharacterManager> keepAlive(this);
    onCharacterUnlocked(characters);
    onPackageUnlocked({db->getPackage()});
}

void CharacterManager::unlockCharacter(const std::string& charId) {
    if (isCharacterUnlocked(charId)) {
        return;
    }
    // A copy, so the report does not depend on the index still holding the character. An unknown
    // id yields an empty record, which the check below turns into a silent return.
    const Character character = getCharacter(charId);
    const engine::RefPtr<PackageDB> db = getPackageDB(character.packId);
    if (!db || character.charId.empty()) {
        return;
    }
    db->unlockCharacter(charId);
    (void)db->commit(); // logged when it fails; the unlock still holds for this session
    onCharacterUnlocked({character});
}

// Works in two phases: every chosen record counts the value first, then the gathered results are
// reported in one batch per kind. If two packages open one and two characters, listeners get a
// single call with three, in packId order.
void CharacterManager::submit(CharacterListener* listener, PackageDB::Field field, int value,
                              const std::string& charId) {
    std::vector<engine::RefPtr<PackageDB>> records;
    // An unknown character leads to no record, so nothing is counted or reported.
    if (field == PackageDB::VIEW_ADS) {
        if (charId.empty()) {
            return;
        }
        if (PackageDB* db = getPackageDB(getCharacter(charId).packId)) {
            records.emplace_back(db);
        }
    } else {
        // Counted pointers in a separate list keep the loop below independent of m_packageDBs.
        for (const auto& entry : m_packageDBs) {
            records.push_back(entry.second);
        }
    }

    std::vector<Character> characters;
    std::vector<Package> packages;
    for (const engine::RefPtr<PackageDB>& db : records) {
        db->submit(
            [&](const std::vector<Character>& unlocked) {
                characters.insert(characters.end(), unlocked.begin(), unlocked.end());
                // Tested inside the callback, so a package is considered only when its record
                // reports characters, not merely because it was completed at some earlier time.
                if (db->isPackageUnlocked()) {
                    packages.push_back(db->getPackage());
                }
            },
            field, value, charId);
    }

    const engine::RefPtr<CharacterManager> keepAlive(this);
    if (!characters.empty()) {
        // The passed listener should not also be registered, or it would hear the same news twice.
        if (listener && listener->onCharacterUnlocked) {
            // Called through a copy, so the callback may reassign or clear the listener's member
            // while it runs.
            auto callback = listener->onCharacterUnlocked;
            callback(characters);
        }
        onCharacterUnlocked(characters);
    }
    if (!packages.empty()) {
        if (listener && listener->onPackageUnlocked) {
            auto callback = listener->onPackageUnlocked;
            callback(packages);
        }
        onPackageUnlocked(packages);
    }
}

void CharacterManager::submit(PackageDB::Field field, int value, const std::string& charId) {
    submit(nullptr, field, value, charId);
}

// False also for an unknown package, so the caller cannot tell that from a failed store.
bool CharacterManager::commit(const std::string& packId) {
    PackageDB* db = getPackageDB(packId);
    return db && db->commit();
}

bool CharacterManager::commitAll() {
    bool stored = true;
    for (const auto& entry : m_packageDBs) {
        // commit() stands left of && so that it runs even after an earlier failure; swapped, one
        // failed record would keep all later ones from being stored.
        stored = entry.second->commit() && stored;
    }
    return stored;
}

// Identity is the address, so two listeners with equal callbacks count as different.
bool CharacterManager::isRegistered(const CharacterListener* listener) const {
    return std::any_of(m_listeners.begin(), m_listeners.end(),
                       [&](const engine::RefPtr<CharacterListener>& l) { return l.get() == listener; });
}

void CharacterManager::addListener(CharacterListener* listener) {
    assert(listener && "null character listener");
    // Where asserts are compiled out, null is ignored, as is a listener already in the list.
    if (listener && !isRegistered(listener)) {
        m_listeners.emplace_back(listener);
    }
}

void CharacterManager::removeListener(CharacterListener* listener) {
    std::erase_if(m_listeners,
                  [&](const engine::RefPtr<CharacterListener>& l) { return l.get() == listener; });
}

void CharacterManager::removeListener(engine::Ref* target) {
    // Released after the list is consistent again, in case a listener's destruction calls back.
    std::vector<engine::RefPtr<CharacterListener>> removed;
    // Passing null removes the listeners that have no target. The predicate sees each element
    // once, so a pointer emptied by the move is not examined again.
    std::erase_if(m_listeners, [&](engine::RefPtr<CharacterListener>& l) {
        if (l->getTarget() != target) {
            return false;
        }
        removed.push_back(std::move(l));
        return true;
    });
}

// Callback is deduced from the member pointer, so one body serves the three differently typed
// callbacks.
template <typename Argument, typename Callback>
void CharacterManager::broadcast(Callback CharacterListener::*callback, const Argument& argument) {
    const engine::RefPtr<CharacterManager> keepAlive(this);
    // Iterating over a copy lets callbacks add and remove listeners freely, and its references
    // keep each one alive during its call. With A, B and C registered, if A's callback removes C
    // and adds D, B is still called, C is skipped and D waits for the next broadcast.
    const std::vector<engine::RefPtr<CharacterListener>> snapshot = m_listeners;
    for (const engine::RefPtr<CharacterListener>& listener : snapshot) {
        // A listener removed by an earlier one's callback is not called: its owner may be gone.
        if (!isRegistered(listener.get()) || !((*listener).*callback)) {
            continue;
        }
        Callback call = (*listener).*callback; // survives the callback replacing itself
        call(argument);
    }
}

void CharacterManager::onCharacterSelected(const Character& character) {
    broadcast(&CharacterListener::onCharacterSelected, character);
}

void CharacterManager::onCharacterUnlocked(const std::vector<Character>& characters) {
    broadcast(&CharacterListener::onCharacterUnlocked, characters);
}

void CharacterManager::onPackageUnlocked(const std::vector<Package>& packages) {
    broadcast(&CharacterListener::onPackageUnlocked, packages);
}
