// Storing under faults: every write, fsync and rename of a flush is made to fail (or a write torn
// short) in turn, and the stored file must always be the old one or the new one, whole.

#include "engine/base/Log.h"
#include "engine/platform/FaultyFileSystem.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using engine::FaultyFileSystem;
using engine::Settings;

namespace {

class FileFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::destroyInstance();
        char pattern[] = "/tmp/tuk-faults-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = std::string(pattern) + "/";
        engine::FileUtils::getInstance()->setWritablePath(m_dir);
        m_file = m_dir + Settings::kFileName;
        engine::FileSystem::install(&m_faults);
    }
    void TearDown() override {
        m_faults.reset();
        Settings::destroyInstance();
        engine::FileSystem::install(nullptr);
        engine::FileUtils::destroyInstance();
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    static std::string slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    FaultyFileSystem m_faults;
    std::string m_dir, m_file;
};

TEST_F(FileFaultTest, EveryFailedStepOfAFlushLeavesTheOldOrTheNewFileWhole) {
    // A clean flush first, to count its steps and keep the old and the new text.
    Settings* settings = Settings::getInstance();
    settings->setInt("PLAY_COUNT", 41);
    ASSERT_TRUE(settings->flush());
    const std::string oldText = slurp(m_file);
    settings->setInt("PLAY_COUNT", 42);
    settings->setString("name", std::string(100000, 'x')); // more than one write call's worth
    m_faults.plan(-1, FaultyFileSystem::Fault::None);
    ASSERT_TRUE(settings->flush());
    const std::string newText = slurp(m_file);
    const std::int64_t steps = m_faults.getCount();
    ASSERT_GE(steps, 3) << "write, fsync, rename at least";

    for (const auto fault : {FaultyFileSystem::Fault::Fail, FaultyFileSystem::Fault::TearWrite}) {
        for (std::int64_t n = 0; n < steps; ++n) {
            const std::string label = std::string(fault == FaultyFileSystem::Fault::Fail ? "fail" : "tear") +
                                      " step " + std::to_string(n);
            std::ofstream(m_file, std::ios::binary) << oldText;
            Settings::destroyInstance();
            settings = Settings::getInstance();
            ASSERT_EQ(settings->getInt("PLAY_COUNT"), 41) << label;
            settings->setInt("PLAY_COUNT", 42);
            settings->setString("name", std::string(100000, 'x'));

            engine::LogCapture log;
            m_faults.plan(n, fault);
            const bool flushed = settings->flush();
            m_faults.plan(-1, FaultyFileSystem::Fault::None);
            const std::string stored = slurp(m_file);
            EXPECT_TRUE(stored == oldText || stored == newText) << label << ": a torn or mixed file";
            if (stored == oldText) {
                EXPECT_FALSE(flushed) << label << ": a failure reported as success";
                EXPECT_GE(log.problemCount(), 1u) << label;
                // The changes are kept for the next flush.
                EXPECT_TRUE(settings->flush()) << label;
                EXPECT_EQ(slurp(m_file), newText) << label;
            }
            EXPECT_FALSE(fs::exists(m_file + ".tmp")) << label;
        }
    }
}

// A settings file that exists but cannot be read (permissions) is not damaged: it is reported,
// the game runs on defaults, and the file is never written over.
TEST_F(FileFaultTest, AnUnreadableSettingsFileIsLeftAloneAndNotOverwritten) {
    const std::string stored = "{\"PLAY_COUNT\": 42}";
    std::ofstream(m_file, std::ios::binary) << stored;
    m_faults.failReads(true);
    engine::LogCapture log;
    Settings* settings = Settings::getInstance();
    m_faults.failReads(false);
    EXPECT_EQ(settings->getInt("PLAY_COUNT", -1), -1);
    EXPECT_EQ(log.problemCount(), 1u);
    EXPECT_TRUE(log.contains("cannot be read"));
    settings->setInt("PLAY_COUNT", 1);
    EXPECT_FALSE(settings->flush());
    Settings::destroyInstance();
    EXPECT_EQ(slurp(m_file), stored);
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1)
        << "nothing moved aside";
}

} // namespace
