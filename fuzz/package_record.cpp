// A stored package record (the deciphered text), against a package of three characters.
#include "FuzzSupport.h"
#include "engine/platform/Settings.h"
#include "host/Security.h"
#include "player/PackageDB.h"

#include <filesystem>

namespace {

const std::string kKey = "fuzz-asset-key-0123456789abcdefg";

Package fixturePackage() {
    Package package;
    package.packId = "starter";
    const struct {
        const char* id;
        int type;
        int amount;
    } characters[] = {{"hero", 0, 0}, {"rookie", 3, 10}, {"ace", 7, 2}};
    for (const auto& c : characters) {
        Character character;
        character.packId = package.packId;
        character.charId = c.id;
        character.unlockType = c.type;
        character.unlockAmount = c.amount;
        package.characters.push_back(character);
    }
    return package;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Initialised on the first input only, so the cipher is registered once per process and later
    // inputs reuse the result.
    static const bool ready = [] {
        (void)fuzz::dataDir();
        return host::registerSecurity();
    }();
    fuzz::require(ready, "the cipher is registered");
    static const Package package = fixturePackage();
    engine::Settings* settings = engine::Settings::getInstance();
    // The input is enciphered with the same key the record is given below, so the raw bytes reach
    // the record's reader as deciphered text instead of stopping at the cipher.
    settings->setString(PackageDB::recordKey(package.packId),
                        host::Security::encryptAES256(fuzz::text(data, size), kKey));
    {
        // Held in an inner scope so that this reference is dropped before the settings store is
        // destroyed below.
        engine::RefPtr<PackageDB> record(new PackageDB(package, kKey));
        const int before = record->getFieldValue(PackageDB::GAME_PLAY);
        record->submit(nullptr, PackageDB::GAME_PLAY, 1, "");
        record->submit(nullptr, PackageDB::VIEW_ADS, 1, "ace");
        // An unchanged count passes too: from 5, both 5 and 6 are accepted, but 4 is not.
        fuzz::require(record->getFieldValue(PackageDB::GAME_PLAY) >= before, "a count never goes backwards");
        (void)record->isPackageUnlocked();
        (void)record->commit();
    }
    // The store goes before its file is removed, so the next input starts with neither this record
    // in memory nor its file.
    engine::Settings::destroyInstance();
    std::error_code ec;
    std::filesystem::remove(fuzz::dataDir() + engine::Settings::kFileName, ec);
    return 0;
}
