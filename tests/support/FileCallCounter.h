#pragma once
// Counts the file system's calls for as long as it lives and fails none: installed as the file
// system when made, taken out when destroyed. "rename" is a durable write's last step, so
// count("rename") is the writes that landed.

#include "engine/platform/FaultyFileSystem.h"

#include <algorithm>
#include <string>

namespace tuk_test {

class FileCallCounter : public engine::FaultyFileSystem {
public:
    FileCallCounter() { engine::FileSystem::install(this); }
    ~FileCallCounter() override { engine::FileSystem::install(nullptr); }
    FileCallCounter(const FileCallCounter&) = delete;
    FileCallCounter& operator=(const FileCallCounter&) = delete;

    long count(const std::string& call) const {
        const auto& calls = getCalls();
        return static_cast<long>(std::count(calls.begin(), calls.end(), call));
    }
};

} // namespace tuk_test
