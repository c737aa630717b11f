/*
 * Chooses the folder that game assets are read from, based on where the executable lies. A folder
 * given by option skips both location checks; without one, an installed layout is preferred to the
 * build folder. When neither fits, the file system's settings are left as they were.
 */
#include "app/AssetLocation.h"

#include "engine/platform/FileUtils.h"

#include <filesystem>

namespace {

bool isInside(const std::string& path, const std::string& folder) {
    // The comparison is on path text only, without resolving links: "/b/app" against "/b" gives
    // "app", which is inside, while "/c" gives "../c", which is not.
    const std::filesystem::path relative = std::filesystem::path(path).lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

} // namespace

std::string AssetLocation::installedDirectory(const std::string& executableDirectory) {
    if (executableDirectory.empty()) {
        return {};
    }
    std::error_code error;
    const std::filesystem::path assets =
        std::filesystem::path(executableDirectory).parent_path() / "share" / "tuk";
    // Passing the error code makes a failed lookup count as not installed instead of throwing.
    return std::filesystem::is_regular_file(assets / "config" / "game_config.json", error) ? assets.string()
                                                                                           : std::string();
}

bool AssetLocation::apply(const std::string& assetsOption, std::string& error) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string bin = engine::FileUtils::getExecutableDirectory();
    const std::string installed = installedDirectory(bin);
    if (assetsOption.empty() && !installed.empty()) {
        files->setAssetsRoot(installed);
        return true;
    }
    if (assetsOption.empty() && !isInside(bin, TUK_BUILD_DIR)) {
        error =
            "cannot find the game's assets (no share/tuk beside " + bin + "); give them with --assets DIR";
        return false;
    }
    files->setAssetsRoot(!assetsOption.empty() ? assetsOption : TUK_SOURCE_ASSETS_DIR);
    files->addSearchPath(TUK_BUILD_PROTECTED_ASSETS_DIR, true);
    return true;
}
