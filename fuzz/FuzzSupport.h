#pragma once
// What the fuzz targets share: the input as text, a private data folder for the readers that
// store, a silenced log, and a check that stops the run the way a crash does.

#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/FileUtils.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

// Made once per process: the writable folder under /tmp, files stored without fsync, the log
// silenced (every refusal logs).
inline const std::string& dataDir() {
    static const std::string dir = [] {
        char pattern[] = "/tmp/tuk-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern);
        require(made != nullptr, "a temporary folder");
        const std::string path = std::string(made) + "/";
        engine::FileUtils::getInstance()->setWritablePath(path);
        static NoSyncFileSystem files;
        engine::FileSystem::install(&files);
        engine::Log::setSink([](engine::LogLevel, const std::string&) {});
        return path;
    }();
    return dir;
}

} // namespace fuzz
