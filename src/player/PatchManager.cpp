/*
 * Keeps a writable copy of the shipped configuration with a version stamp in the settings, and
 * feeds the shipped text to the parser. The two paths are independent: copyConfigFile() writes the
 * text out still enciphered, while patch() reads the shipped file again, so it does not depend on
 * the copy. patch() needs the asset key to be set beforehand.
 */
#include "player/PatchManager.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Settings.h"
#include "framework/ZFSecurity.h"
#include "framework/ZFStringUtils.h"
#include "rules/GameConfiguration.h"

std::string PatchManager::getCopyPath() {
    return engine::FileUtils::getInstance()->getWritablePath() + kCopyFileName;
}

std::string PatchManager::getExternalConfigFileVersion() {
    return engine::Settings::getInstance()->getString(kVersionKey, "");
}

void PatchManager::setExternalConfigFileVersion(const std::string& version) {
    engine::Settings* settings = engine::Settings::getInstance();
    settings->setString(kVersionKey, version);
    if (!settings->flush()) {
        engine::Log::warning("patch manager: the configuration version could not be stored");
    }
}

void PatchManager::copyConfigFile() {
    const std::string copyPath = getCopyPath();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // A missing stamp reads as an empty text, which sorts before every version, so a first run
    // copies. A copy deleted from the folder is written again even when its stamp is current.
    if (files->isFileExist(copyPath) && getExternalConfigFileVersion() >= kConfigVersion) {
        return;
    }
    const std::string shipped = zanfir::ZFStringUtils::readTextFile(kConfigFile);
    if (shipped.empty()) {
        engine::Log::error("patch manager: %s is missing; the configuration copy is left as it is",
                           kConfigFile);
        return;
    }
    if (!zanfir::ZFStringUtils::writeTextFile(copyPath, shipped)) {
        engine::Log::error("patch manager: the configuration copy could not be written");
        return;
    }
    // Stamped last: after a failed write an older stamp stays, so the next start tries again.
    setExternalConfigFileVersion(kConfigVersion);
}

bool PatchManager::patch() {
    const std::string shipped = zanfir::ZFStringUtils::readTextFile(kConfigFile);
    const std::string text = zanfir::ZFSecurity::decryptAES256(shipped, m_assetKey);
    if (!GameConfiguration::getInstance()->parse(text)) {
        engine::Log::error("patch manager: %s could not be read; the previous configuration stays",
                           kConfigFile);
        return false;
    }
    return true;
}
