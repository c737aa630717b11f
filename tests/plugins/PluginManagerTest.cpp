/*
 * Feeds configuration texts to the plugin manager and checks what follows: a sign-in, then the ads
 * set up from the android ads object. Commands are read from the recording Java side, parsed
 * values from the ads helper, and refusals from the number of problem lines logged. Bad input
 * falls into two groups: a text without a usable android object starts nothing, while faulty ads
 * settings still sign the player in.
 */
#include "plugins/PluginManager.h"

#include "PluginsTestSupport.h"
#include "support/JsonTestSuite.h"

#include "engine/base/JsonText.h"

using zanfir::AdPlatform;
using zanfir::AdsConfig;
using zanfir::AdsHelper;
using zanfir::PluginManager;
using Calls = std::vector<std::string>;

namespace {

// An "android" object around the given "ads" members.
std::string configText(const std::string& adsMembers) {
    // The three closing braces end ads, android and the root object, so callers pass bare members
    // without braces of their own.
    return R"({"other": 1, "android": {"ads": {)" + adsMembers + "}}}";
}

// Leaves out auto_load_interval, which has to read as 0 and not as an error.
const std::string kProductAds = R"("test": 0, "test_devices": ["d1", "d2"], "app_id": "app",
    "banner_unit_id": "ban", "interstitial_unit_id": "int", "rewarded_video_unit_id": "rew",
    "placements": {"vungle": ["p1", "p2"], "admob": ["ignored"]})";

class PluginManagerTest : public tuk_test::PluginsFixture {
protected:
    static PluginManager* plugins() { return PluginManager::getInstance(); }
};

TEST_F(PluginManagerTest, ProductConfigurationSignsInAndConfiguresTheAds) {
    ASSERT_TRUE(plugins()->init(configText(kProductAds)));
    // The order counts: sign-in goes out before the ads start, and initAd carries the app, banner,
    // interstitial and rewarded ids in that order.
    EXPECT_EQ(java.takeCommands(), (Calls{"signIn(true)", "initAd(app,ban,int,rew)"}));
    const AdsConfig& config = AdsHelper::getInstance()->getConfig();
    EXPECT_FALSE(config.test);
    EXPECT_EQ(config.testDevices, (std::vector<std::string>{"d1", "d2"}));
    EXPECT_EQ(config.autoLoadInterval, 0.f); // absent: automatic loading stays off
    EXPECT_EQ(config.placements.at(AdPlatform::VUNGLE), (std::vector<std::string>{"p1", "p2"}));
    EXPECT_EQ(AdsHelper::getInstance()->getAutoLoadInterval(), 0.f);
}

TEST_F(PluginManagerTest, TestModeUsesTheTestUnitsWithoutReadingTheProductOnes) {
    // None of the three product unit ids is given. With test set to 0 the same gap is an error, as
    // one of the malformed cases below shows.
    ASSERT_TRUE(plugins()->init(configText(
        R"("test": 1, "test_devices": [], "app_id": "app", "auto_load_interval": 2.5, "placements": {})")));
    const AdsConfig& config = AdsHelper::getInstance()->getConfig();
    EXPECT_TRUE(config.test);
    EXPECT_EQ(config.bannerUnitId, PluginManager::kTestBannerUnitId);
    EXPECT_EQ(config.interstitialUnitId, PluginManager::kTestInterstitialUnitId);
    EXPECT_EQ(config.rewardedVideoUnitId, PluginManager::kTestRewardedVideoUnitId);
    EXPECT_FLOAT_EQ(config.autoLoadInterval, 2.5f);
    // An empty placements object still yields a VUNGLE entry with an empty list, so looking it up
    // with at() does not throw.
    ASSERT_EQ(config.placements.count(AdPlatform::VUNGLE), 1u);
    EXPECT_TRUE(config.placements.at(AdPlatform::VUNGLE).empty());
}

TEST_F(PluginManagerTest, ASecondInitParsesAgainButTheAdsKeepTheFirstConfiguration) {
    ASSERT_TRUE(plugins()->init(configText(kProductAds)));
    std::string second = kProductAds;
    // Swaps the five characters of the quoted value. The key app_id does not match, because no
    // quote follows its first three letters.
    second.replace(second.find("\"app\""), 5, "\"new\"");
    ASSERT_TRUE(plugins()->init(configText(second)));
    EXPECT_EQ(AdsHelper::getInstance()->getConfig().appId, "app");
}

TEST_F(PluginManagerTest, MalformedAdsSettingsAreOneLogLineAndNoAds) {
    const std::string cases[] = {
        R"("test_devices": [], "app_id": "a", "placements": {})",              // no test
        R"("test": "1", "test_devices": [], "app_id": "a", "placements": {})", // test not an integer
        R"("test": 1, "app_id": "a", "placements": {})",                       // no test_devices
        R"("test": 1, "test_devices": [1], "app_id": "a", "placements": {})",  // not strings
        R"("test": 1, "test_devices": [], "placements": {})",                  // no app_id
        R"("test": 0, "test_devices": [], "app_id": "a", "placements": {})",   // product units missing
        R"("test": 1, "test_devices": [], "app_id": "a")",                     // no placements
        R"("test": 1, "test_devices": [], "app_id": "a", "placements": {"vungle": 5})", // not a list
        R"("test": 1, "test_devices": [], "app_id": "a", "auto_load_interval": "x", "placements": {})",
    };
    for (const std::string& ads : cases) {
        // A new capture for each case, so the one expected problem line belongs to this text
        // alone.
        engine::LogCapture log;
        EXPECT_FALSE(plugins()->init(configText(ads))) << ads;
        EXPECT_EQ(log.problemCount(), 1u) << ads;
        EXPECT_FALSE(AdsHelper::getInstance()->isInitialized()) << ads;
    }
    // Nine cases leave nine signIn commands; a single initAd would raise the count.
    EXPECT_EQ(java.takeCommands().size(), std::size(cases)); // each signed in, none reached the ads
}

TEST_F(PluginManagerTest, EveryTextThatIsNotJsonIsRefusedInOneLineAndStartsNothing) {
    auto files = tuk_test::jsonTestSuiteFiles("n_");
    // Without this check a missing suite folder would leave only the handwritten texts below, and
    // the test would still pass.
    ASSERT_FALSE(files.empty()) << tuk_test::jsonTestSuiteDir();
    files.emplace_back("empty", "");
    files.emplace_back("no android", R"({"ios": {"ads": {}}})");
    files.emplace_back("android not an object", R"({"android": []})");
    files.emplace_back("a lone number", "\n1"); // found by fuzzing: read past a non-object's end
    files.emplace_back("a list", "[]");
    for (const auto& [name, text] : files) {
        engine::LogCapture log;
        EXPECT_FALSE(plugins()->init(text)) << name;
        EXPECT_EQ(log.problemCount(), 1u) << name;
    }
    // Unlike faulty ads settings, these texts fail before the sign-in, so not even signIn is
    // recorded.
    EXPECT_TRUE(java.take().empty());
    EXPECT_FALSE(AdsHelper::getInstance()->isInitialized());
}

TEST_F(PluginManagerTest, AMissingConfigurationFileIsOneLogLine) {
    engine::LogCapture log;
    EXPECT_FALSE(plugins()->initFromFile("config/no_such_file.json", std::string(32, 'k')));
    EXPECT_EQ(log.problemCount(), 1u);
    EXPECT_TRUE(java.take().empty());
}

} // namespace
