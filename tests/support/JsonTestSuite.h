#pragma once
// The JSON test suite corpus kept in tests/support/data (MIT, its LICENSE beside it), and its
// files by prefix ("n_": texts every parser must refuse).

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tuk_test {

inline std::string jsonTestSuiteDir() {
    return std::string(TUK_SOURCE_DIR) + "/tests/support/data/json-test-suite";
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
