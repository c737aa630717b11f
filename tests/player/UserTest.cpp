/*
 * Runs User against a popup scene and a recorded Java side, covering the ad switches set by init()
 * and the prompt that asks for a store rating. checkReview() reports whether a prompt will come;
 * ReviewPrompt::install() supplies the screen side that opens the popup, at once or after a delay.
 * The outcome is read from the popup manager, the recorded Java commands, the recorded device URLs
 * and the state kept by ReviewHelper.
 */
#include "player/User.h"

#include "app/ReviewPrompt.h"

#include "plugins/PluginsTestSupport.h"
#include "support/PopupWorldTest.h"

#include "engine/platform/Device.h"
#include "engine/platform/RecordingDeviceBackend.h"
#include "plugins/AdsHelper.h"
#include "plugins/ReviewHelper.h"
#include "popups/ReviewPopup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Vec2;

namespace {

class UserTest : public popup_test::PopupWorldTest {
protected:
    void SetUp() override {
        PopupWorldTest::SetUp();
        const std::string config = engine::FileUtils::getInstance()->getStringFromFile(
            std::string(TUK_ASSETS_DIR) + "/plain/config/game_config.json");
        ASSERT_TRUE(GameConfiguration::getInstance()->parse(config));
        startPopupScene();
        // Connects User to the screen side, once the configuration is parsed and the popup scene
        // exists. Without a presenter checkReview() returns false.
        ReviewPrompt::install();
    }
    void TearDown() override {
        PopupWorldTest::TearDown();
        zanfir::ReviewHelper::destroyInstance();
    }
    static ReviewPopup* review() {
        // The cast keeps null as null, so the result also tells whether the popup is open.
        return static_cast<ReviewPopup*>(PopupManager::getPopup(PopupType::REVIEW));
    }

    tuk_test::RecordingJavaSide m_java;
};

TEST_F(UserTest, InitTurnsBannerAndInterstitialsOffAndKeepsRewardedVideos) {
    EXPECT_TRUE(User::getInstance()->init());
    EXPECT_EQ(m_java.takeCommands(), std::vector<std::string>{"hideBanner()"});
    zanfir::AdsHelper* ads = zanfir::AdsHelper::getInstance();
    // User::init() ran before the ads were initialised, so the switches it set must survive this
    // call.
    ads->init(zanfir::AdsConfig{});
    m_java.take();
    ads->loadBanner();
    ads->loadInterstitial();
    EXPECT_TRUE(m_java.takeCommands().empty());
    ads->loadRewardedVideo();
    EXPECT_EQ(m_java.takeCommands(), std::vector<std::string>{"loadRewardedVideo()"});
}

TEST_F(UserTest, ReviewOpensAtOnceOrAfterTheDelayWithTouchesLocked) {
    ASSERT_TRUE(User::getInstance()->checkReview(0.f));
    ASSERT_NE(review(), nullptr); // the same frame
    EXPECT_EQ(review()->getParent(), m_scene.get());
    EXPECT_EQ(review()->getLocalZOrder(), 1010);
    EXPECT_EQ(m_java.takeCommands(), std::vector<std::string>{"logEvent(review_popup,)"});
    EXPECT_GT(zanfir::ReviewHelper::getLastReviewAlertTime(), 0);
    review()->dismiss();

    // Having just been shown doesn't block another prompt; only going to the store does, as the
    // last test shows.
    ASSERT_TRUE(User::getInstance()->checkReview(0.5f));
    EXPECT_EQ(review(), nullptr);
    EXPECT_TRUE(screenLocked());
    // At 60 frames a second the 0.5 s delay is 30 frames: after 29 the popup is still missing and
    // the lock still on, and the 30th opens it.
    stepFrames(29);
    EXPECT_EQ(review(), nullptr);
    EXPECT_TRUE(screenLocked());
    stepFrames(1);
    ASSERT_NE(review(), nullptr);
}

TEST_F(UserTest, NoPromptWithoutTheScreenSide) {
    User::getInstance()->setReviewPresenter(nullptr, nullptr);
    EXPECT_FALSE(User::getInstance()->checkReview(0.f));
    EXPECT_EQ(review(), nullptr);
    // A refused prompt must not be recorded as shown, so the time stays 0.
    EXPECT_EQ(zanfir::ReviewHelper::getLastReviewAlertTime(), 0);
}

TEST_F(UserTest, GoOpensTheStorePageAndThePlayerIsNeverAskedAgain) {
    engine::RecordingDeviceBackend* device = engine::Device::getRecorder();
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(User::getInstance()->checkReview(0.f));
    stepSeconds(0.25f);
    tap(review()->getGoButton()->convertToWorldSpaceAR(Vec2()));
    // The answer is recorded by the tap itself, before the popup has gone.
    EXPECT_TRUE(zanfir::ReviewHelper::isReviewWrite());
    EXPECT_EQ(device->getOpenedURLs(), std::vector<std::string>{"market://details?id=com.vorlix.tuk"});
    stepSeconds(0.25f);
    EXPECT_EQ(review(), nullptr);
    EXPECT_FALSE(User::getInstance()->checkReview(0.f));
    EXPECT_EQ(PopupManager::getPopupCount(), 0);
}

} // namespace
