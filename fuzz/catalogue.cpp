// The character catalogue, with every package record it loads and stores.
#include "FuzzSupport.h"
#include "engine/platform/Settings.h"
#include "host/Security.h"
#include "player/CharacterManager.h"

#include <filesystem>

// Reads the input as a catalogue and asks for each package it lists. Cipher and data folder are
// set up once per process, while the manager, the settings and their stored file are thrown away
// after each input, so that a result does not depend on the inputs before it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        (void)fuzz::dataDir();
        return host::registerSecurity();
    }();
    fuzz::require(ready, "the cipher is registered");
    CharacterManager* manager = CharacterManager::getInstance();
    manager->setAssetKey("fuzz-asset-key-0123456789abcdefg");
    if (manager->init(fuzz::text(data, size))) {
        for (const Package& package : manager->getPackages()) {
            (void)manager->getPackage(package.packId);
        }
    }
    CharacterManager::destroyInstance();
    engine::Settings::destroyInstance();
    std::error_code ec;
    std::filesystem::remove(fuzz::dataDir() + engine::Settings::kFileName, ec);
    return 0;
}
