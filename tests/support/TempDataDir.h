#pragma once
// A fresh folder under /tmp for one test, removed with everything in it when the test ends.
// Tests point the writable area (stored settings, records) at it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace tuk_test {

class TempDataDir {
public:
    explicit TempDataDir(const std::string& prefix = "tuk") {
        std::string pattern = "/tmp/" + prefix + "-XXXXXX";
        if (mkdtemp(pattern.data())) {
            m_path = pattern;
        } else {
            ADD_FAILURE() << "cannot make a temporary folder from " << pattern;
        }
    }
    ~TempDataDir() {
        std::error_code ec;
        if (!m_path.empty()) {
            std::filesystem::remove_all(m_path, ec);
        }
    }
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    // Without a trailing slash.
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

} // namespace tuk_test
