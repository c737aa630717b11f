/*
 * Checks that the shipped configuration is copied into the player's data folder and that patching
 * loads it into GameConfiguration. The fixture ships an enciphered file in an assets folder of its
 * own, and launch() imitates a program start. Its init writes the copy when that is missing or its
 * stored version is older; patch() then reads the shipped file and leaves the current
 * configuration alone if that fails.
 */
#include "player/PatchManager.h"

#include "PlayerTestSupport.h"

#include "framework/ZFStringUtils.h"
#include "rules/GameConfiguration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using player_test::kAssetKey;

class PatchManagerTest : public player_test::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        m_plain = engine::FileUtils::getInstance()->getStringFromFile(std::string(TUK_ASSETS_DIR) +
                                                                      "/plain/config/game_config.json");
        ASSERT_FALSE(m_plain.empty());
        // The shipped files of these tests live in a folder of their own.
        std::filesystem::create_directories(dataDir() + "assets/config");
        engine::FileUtils::getInstance()->setAssetsRoot(dataDir() + "assets");
        ship(player_test::testEncipher(m_plain, kAssetKey));
    }
    void TearDown() override {
        PatchManager::destroyInstance();
        GameConfiguration::destroyInstance();
        PlayerTest::TearDown();
    }

    std::string dataDir() const { return engine::FileUtils::getInstance()->getWritablePath(); }
    // A failed ASSERT leaves only this helper and not the calling test; m_shipped then still holds
    // the previous text.
    void ship(const std::string& text) {
        ASSERT_TRUE(zanfir::ZFStringUtils::writeTextFile(dataDir() + "assets/config/game_config.json", text));
        m_shipped = text;
    }
    static std::string copy() { return zanfir::ZFStringUtils::readTextFile(PatchManager::getCopyPath()); }
    // Destroying the settings too makes the stored version come from disk, as it would after a
    // real restart.
    static void launch() {
        PatchManager::destroyInstance();
        engine::Settings::destroyInstance();
        PatchManager* patch = PatchManager::getInstance();
        patch->setAssetKey(kAssetKey);
        patch->init();
    }

    std::string m_plain;
    std::string m_shipped;
};

TEST_F(PatchManagerTest, FirstLaunchWritesTheCopyAndLaterLaunchesLeaveIt) {
    launch();
    EXPECT_EQ(copy(), m_shipped); // still protected
    EXPECT_EQ(PatchManager::getExternalConfigFileVersion(), "1.0.0");

    // The text is only a marker: if it survives the next launch, the copy was not written again.
    ASSERT_TRUE(zanfir::ZFStringUtils::writeTextFile(PatchManager::getCopyPath(), "edited"));
    launch();
    EXPECT_EQ(copy(), "edited");
}

TEST_F(PatchManagerTest, AnOlderVersionOrAMissingCopyIsWrittenAgain) {
    launch();
    ASSERT_TRUE(zanfir::ZFStringUtils::writeTextFile(PatchManager::getCopyPath(), "old"));
    PatchManager::setExternalConfigFileVersion("0.9.0");
    launch();
    EXPECT_EQ(copy(), m_shipped);
    EXPECT_EQ(PatchManager::getExternalConfigFileVersion(), "1.0.0");

    // The stored version is current by now, so only the missing file can cause this write.
    std::filesystem::remove(PatchManager::getCopyPath());
    launch();
    EXPECT_EQ(copy(), m_shipped);
}

TEST_F(PatchManagerTest, AMissingShippedFileKeepsTheCopyAndItsStoredVersion) {
    launch();
    ASSERT_TRUE(zanfir::ZFStringUtils::writeTextFile(PatchManager::getCopyPath(), "kept"));
    PatchManager::setExternalConfigFileVersion("0.9.0");
    // The older version asks for a new copy but there is no source. The version must stay at
    // 0.9.0, or the next launch would take the old copy for current.
    std::filesystem::remove(dataDir() + "assets/config/game_config.json");
    launch();
    EXPECT_EQ(copy(), "kept");
    EXPECT_EQ(PatchManager::getExternalConfigFileVersion(), "0.9.0");
}

TEST_F(PatchManagerTest, PatchParsesTheShippedFileAndADamagedOneKeepsThePreviousConfiguration) {
    launch();
    GameConfiguration* config = GameConfiguration::getInstance();
    // Taken before patching, to prove below that 99999 came from the file and is not the default.
    const int defaultMax = config->getMaxScore();
    ASSERT_TRUE(PatchManager::getInstance()->patch());
    EXPECT_EQ(config->getMaxScore(), 99999);
    ASSERT_NE(defaultMax, 99999);

    struct Case {
        const char* name;
        std::string shipped;
    };
    // The table is built before the loop, so the damaged row is cut from the good text although
    // ship() replaces m_shipped on each pass.
    const Case cases[] = {
        {"not protected", m_plain},
        {"damaged cipher text", m_shipped.substr(0, m_shipped.size() / 2) + "zz"},
        {"protected but not JSON", player_test::testEncipher("{\"max_score\": ", kAssetKey)},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ship(c.shipped);
        EXPECT_FALSE(PatchManager::getInstance()->patch());
        // The value from the successful patch must survive each failure, neither reset to the
        // default nor partly overwritten.
        EXPECT_EQ(config->getMaxScore(), 99999);
        EXPECT_EQ(PatchManager::getExternalConfigFileVersion(), "1.0.0");
    }
}

} // namespace
