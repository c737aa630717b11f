#pragma once
// What the fuzz targets share: the input as text, a private data folder for the readers that
// store, a silenced log, and a check that stops the run the way a crash does.

#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/FileUtils.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz {

inline std::string text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A property that must hold for every input; a failure aborts, so libFuzzer keeps the input.
inline void require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "fuzz property broken: %s\n", what);
        std::abort();
    }
}

// Durability is not what is fuzzed: without fsync a storing target runs many times faster.
class NoSyncFileSystem : public engine::FileSystem {
public:
    int fsync(int) override { return 0; }
};

// Made once per process: the writable folder in memory (/dev/shm, else /tmp), files stored
// without fsync, the log silenced (every refusal logs). The storing targets write, rename and
// remove files at every input: on a disk those metadata updates cost more than the reading.
inline const std::string& dataDir() {
    static const std::string dir = [] {
        std::error_code ec;
        std::string pattern =
            std::string(std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : "/tmp") +
            "/tuk-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern.data());
        require(made != nullptr, "a temporary folder");
        const std::string path = std::string(made) + "/";
        // Removed when the process exits normally (a crash leaves it for a look).
        static const std::string removeAtExit = made;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(removeAtExit, ignored);
        });
        engine::FileUtils::getInstance()->setWritablePath(path);
        static NoSyncFileSystem files;
        engine::FileSystem::install(&files);
        engine::Log::setSink([](engine::LogLevel, const std::string&) {});
        return path;
    }();
    return dir;
}

} // namespace fuzz
