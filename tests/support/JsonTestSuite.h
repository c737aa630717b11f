#pragma once
// Where the shared JSON test suite corpus lives beside the repository (a main checkout, or a
// worktree one level further down), and its files by prefix ("n_": texts every parser must
// refuse). Empty when the corpus is not there.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tuk_test {

inline std::string jsonTestSuiteDir() {
    for (const char* relative :
         {"/../shared/corpora/json-test-suite", "/../../shared/corpora/json-test-suite"}) {
        const std::string dir = std::string(TUK_SOURCE_DIR) + relative;
        std::error_code ec;
        if (std::filesystem::is_directory(dir, ec)) {
            return dir;
        }
    }
    return {};
}

// (file name, content) of every corpus file whose name starts with `prefix`, sorted by name.
inline std::vector<std::pair<std::string, std::string>> jsonTestSuiteFiles(const std::string& prefix) {
    std::vector<std::pair<std::string, std::string>> files;
    const std::string dir = jsonTestSuiteDir();
    if (dir.empty()) {
        return files;
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0) {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        files.emplace_back(name, text.str());
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace tuk_test
