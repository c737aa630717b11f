// Stored settings: any file is read or moved aside, and what was read flushes to a file that
// reads again with the same values.
#include "engine/platform/Settings.h"
#include "FuzzSupport.h"

#include <filesystem>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    const std::string path = fuzz::dataDir() + engine::Settings::kFileName;
    std::error_code ec;
    fs::remove_all(fuzz::dataDir(), ec);
    fs::create_directories(fuzz::dataDir(), ec);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    engine::Settings::destroyInstance();
    engine::Settings* settings = engine::Settings::getInstance();
    settings->setInt("fuzz-probe", 7);
    fuzz::require(settings->flush(), "a flush after any file succeeds");
    const double value = settings->getDouble("X", 0.5);
    engine::Settings::destroyInstance();
    settings = engine::Settings::getInstance();
    fuzz::require(settings->getInt("fuzz-probe") == 7, "the flushed file reads back");
    fuzz::require(settings->getDouble("X", 0.5) == value, "a double reads back exactly");
    engine::Settings::destroyInstance();
    return 0;
}
