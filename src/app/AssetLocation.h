#pragma once
// Where the programs of this build find the game's assets. An installed program (<prefix>/bin)
// uses <prefix>/share/tuk, which holds the protected files already enciphered; a program in its
// build folder uses the sources' assets/ with the protected files the build made searched
// first; --assets names another folder (searched after the build's protected files).

#include <string>

class AssetLocation {
public:
    // Points the file system's assets root (and search paths) at the assets for this program.
    // `assetsOption` is the --assets folder or empty. False with one line in `error` when the
    // program is neither installed nor in its build folder and no folder was given.
    [[nodiscard]] static bool apply(const std::string& assetsOption, std::string& error);

    // <prefix>/share/tuk for a program in <prefix>/bin when that folder holds the game's
    // configuration; else empty.
    static std::string installedDirectory(const std::string& executableDirectory);
};
