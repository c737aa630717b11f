// The shipped configuration goes the way the game reads it: the protected file the build made,
// read through the file search paths, deciphered with the asset key over the Java-call bridge,
// and parsed.

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JavaCalls.h"
#include "framework/ZFSecurity.h"
#include "host/AssetKey.h"
#include "host/Security.h"
#include "rules/GameConfiguration.h"

#include <gtest/gtest.h>

namespace {

using engine::FileUtils;

class ProtectedConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host::registerSecurity());
        FileUtils::getInstance()->setAssetsRoot(TUK_ASSETS_DIR);
        FileUtils::getInstance()->setSearchPaths({TUK_PROTECTED_ASSETS_DIR});
    }
    void TearDown() override {
        GameConfiguration::destroyInstance();
        FileUtils::destroyInstance();
        engine::JavaCalls::clear();
    }

    static bool readShipped(const std::string& protectedText) {
        return GameConfiguration::getInstance()->parse(
            zanfir::ZFSecurity::decryptAES256(protectedText, host::assetKey()));
    }
};

TEST_F(ProtectedConfigurationTest, TheShippedFileDeciphersAndParses) {
    const std::string protectedText = FileUtils::getInstance()->getStringFromFile("config/game_config.json");
    ASSERT_FALSE(protectedText.empty()) << "the build did not protect config/game_config.json";
    EXPECT_EQ(protectedText.find("max_score"), std::string::npos) << "the shipped file is not plain JSON";
    ASSERT_TRUE(readShipped(protectedText));
    auto* config = GameConfiguration::getInstance();
    EXPECT_GT(config->getMaxScore(), 0);
    EXPECT_GE(config->getLevelInfos().size(), 8u);
    EXPECT_EQ(config->getLevelInfo(1).beginRange, 0);
    // The levels rise: later rows start at higher scores and drain faster.
    const auto levels = config->getLevelInfos();
    for (std::size_t i = 1; i < levels.size(); ++i) {
        EXPECT_GT(levels[i].beginRange, levels[i - 1].beginRange);
        EXPECT_GE(levels[i].decreasePointPerSec, levels[i - 1].decreasePointPerSec);
    }
}

TEST_F(ProtectedConfigurationTest, ADamagedFileIsRefusedAndThePreviousConfigurationKept) {
    std::string protectedText = FileUtils::getInstance()->getStringFromFile("config/game_config.json");
    ASSERT_TRUE(readShipped(protectedText));
    const int maxScore = GameConfiguration::getInstance()->getMaxScore();
    protectedText[protectedText.size() / 2] = protectedText[protectedText.size() / 2] == 'A' ? 'B' : 'A';
    engine::LogCapture log;
    EXPECT_FALSE(readShipped(protectedText));
    EXPECT_FALSE(readShipped("")); // a missing file reads as empty text
    EXPECT_EQ(GameConfiguration::getInstance()->getMaxScore(), maxScore);
    EXPECT_GE(log.problemCount(), 2u);
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.find(host::assetKey()), std::string::npos) << "the key reached the log";
    }
}

} // namespace
