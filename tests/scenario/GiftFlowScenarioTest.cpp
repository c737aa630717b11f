// The gift cycle played from launch with the desktop host's ad network: the box needs a best
// score of 100 and a loaded video, flies only over the title or the game over popup, one at a
// time; its popup shows the boost; a video closed early grants nothing, a watched one starts
// the next run with the boost; a video that cannot be shown takes the loading bar away again.

#include "HostedFlowSupport.h"
#include "ScreenshotSupport.h"

#include "framework/ZFDirector.h"
#include "plugins/AdsHelper.h"
#include "plugins/AdsManagerNative.h"
#include "popups/GameOverPopup.h"
#include "popups/GiftPopup.h"
#include "screen/GameView.h"

using namespace flow;

namespace {

class GiftFlow : public HostedFlow {
protected:
    static GiftPopup* giftPopup() {
        return dynamic_cast<GiftPopup*>(PopupManager::getPopup(PopupType::GIFT));
    }
    // Taps the box and waits for the popup to be in.
    static GiftPopup* openGiftPopup() {
        tapBox();
        play(0.5f);
        return giftPopup();
    }
    // The ad network loads on the ads facade's timer (every 10 s).
    static void waitForVideo() {
        ASSERT_TRUE(playUntil([] { return zanfir::AdsHelper::isRewardedVideoLoaded(); }, 12.f));
    }
    // A run from the title lost at once: the game over popup is up at the end.
    void loseARun() {
        startRunFromTitle();
        press(losingButton());
        ASSERT_TRUE(playUntil([] { return PopupManager::exists(PopupType::GAME_OVER); }, 10.f));
        play(1.f);
    }
};

TEST_F(GiftFlow, ABoxNeedsABestOfOneHundredAndFliesAloneUntilAPopupOpens) {
    launchHosted();
    waitForVideo();
    RankingManager::setBestScore(99);
    play(3.f);
    EXPECT_EQ(box(), nullptr);
    EXPECT_EQ(boxCount(), 0);

    RankingManager::setBestScore(100);
    play(GiftManager::kCheckInterval + 0.05f);
    ASSERT_NE(box(), nullptr);
    play(20.f); // more than a crossing: the same box crosses again, no second one joins it
    EXPECT_EQ(boxCount(), 1);

    // Any popup entering takes the box away at once, and none comes while it is open.
    ASSERT_TRUE(PopupManager::getInstance()->show(PopupType::SETTING));
    play(1.f / 60.f);
    EXPECT_EQ(box(), nullptr);
    play(3.f);
    EXPECT_EQ(boxCount(), 0);
}

TEST_F(GiftFlow, OverTheGameOverPopupAWatchedVideoStartsTheNextRunWithTheBoost) {
    launchHosted();
    RankingManager::setBestScore(1000);
    waitForVideo();
    loseARun();
    ASSERT_EQ(PopupManager::getPopupCount(), 1);
    ASSERT_TRUE(playUntil([] { return box() != nullptr; }, 2.f));

    GiftPopup* popup = openGiftPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getGiftRewardItem().amount, 520);
    EXPECT_EQ(popup->getAmountLabel()->getString(), "520");
    EXPECT_EQ(eventCount("item_box_click"), 1);

    press(popup->getButton());
    ASSERT_TRUE(playUntil([] { return card() != nullptr; }, 2.f));
    play(0.1f);                      // the opened report follows the card
    EXPECT_EQ(giftPopup(), nullptr); // gone without its exit animation as the video opened
    EXPECT_EQ(loadingBar(), nullptr);
    ASSERT_TRUE(playUntil([] { return card()->isCountdownOver(); }, host::AdCard::kVideoSeconds + 1.f));
    BaseScene* const lostRun = SceneManager::getScene();
    card()->close();
    ASSERT_TRUE(playUntil(
        [lostRun] { return SceneManager::getScene() != lostRun && isShown(SceneType::GAME); }, 3.f));
    EXPECT_EQ(game()->getBoostItem().type, GiftType::BOOST);
    EXPECT_EQ(game()->getBoostItem().amount, 520);
    EXPECT_EQ(eventCount("item_use"), 1);
}

TEST_F(GiftFlow, AVideoClosedEarlyGrantsNothing) {
    launchHosted();
    RankingManager::setBestScore(400);
    waitForVideo();
    ASSERT_TRUE(playUntil([] { return box() != nullptr; }, 1.f));
    const std::string shotDir = shots::outputDir(m_dir + "/shots");
    play(5.f);
    shots::shoot(shotDir, "gift_box");
    GiftPopup* popup = openGiftPopup();
    ASSERT_NE(popup, nullptr);
    shots::shoot(shotDir, "gift_popup");
    EXPECT_EQ(popup->getGiftRewardItem().amount, 200);
    press(popup->getButton());
    ASSERT_TRUE(playUntil([] { return card() != nullptr; }, 2.f));
    play(1.f);
    card()->close();
    play(2.f);
    EXPECT_EQ(kind(), SceneType::MAIN);
    EXPECT_EQ(eventCount("item_use"), 0);
    EXPECT_FALSE(zanfir::ZFDirector::getInstance()->isScreenTouchLocked());
    // Checking resumes 2.5 s after the popup went: a new box comes with the next video.
    EXPECT_TRUE(playUntil([] { return box() != nullptr; }, 15.f));
}

TEST_F(GiftFlow, WithoutAVideoNoBoxFliesAndAFailedShowTakesTheLoadingBarAway) {
    launchHosted(host::AdNetworkMode::NoFill);
    RankingManager::setBestScore(3000);
    play(12.f);
    EXPECT_EQ(box(), nullptr);

    // The popup as a tapped box opens it; its button meets a network without a video.
    GiftManager::getInstance()->showPopup(GiftType::BOOST);
    play(0.5f);
    GiftPopup* popup = giftPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getGiftRewardItem().amount, 1000);
    press(popup->getButton());
    EXPECT_NE(loadingBar(), nullptr);
    ASSERT_TRUE(playUntil([] { return loadingBar() == nullptr; }, 2.f));
    EXPECT_EQ(eventCount("debug_continue_rewarded_ad"), 1);
    EXPECT_EQ(card(), nullptr);
    EXPECT_EQ(giftPopup(), popup); // still up, so the player can close it
    EXPECT_TRUE(popup->getButton()->isTouchEnabled());
    EXPECT_EQ(kind(), SceneType::MAIN);
}

} // namespace

// The desktop's video card is drawn inside the game's window: when the window comes back, the
// card comes back with it and needs the frame loop to count down and to close. A full-screen
// ad of the platform (nothing of it in the engine's overlay) keeps the game stopped until a
// notice finds it closed.
TEST_F(GiftFlow, AVideoCardInTheWindowComesBackWithItWhileAnAdOutsideHoldsTheGameStopped) {
    launchHosted();
    RankingManager::setBestScore(400);
    waitForVideo();
    ASSERT_TRUE(playUntil([] { return box() != nullptr; }, 1.f));
    GiftPopup* popup = openGiftPopup();
    ASSERT_NE(popup, nullptr);
    press(popup->getButton());
    ASSERT_TRUE(playUntil([] { return card() != nullptr; }, 2.f));
    engine::Director* director = engine::Director::getInstance();

    m_app->applicationDidEnterBackground();
    play(1.f);
    m_app->applicationWillEnterForeground();
    EXPECT_FALSE(director->isAnimationStopped()) << "the card plays on";
    ASSERT_NE(card(), nullptr);
    press(card()->getCloseButton());
    play(2.f);
    EXPECT_EQ(card(), nullptr);
    EXPECT_FALSE(zanfir::AdsHelper::getInstance()->isAdOpened());
    EXPECT_EQ(kind(), SceneType::MAIN);

    // An ad of the platform: it opens outside the engine, the app goes to the background.
    zanfir::AdsManagerNative::nativeRewardedVideoOnAdOpened();
    m_app->applicationDidEnterBackground();
    m_app->applicationWillEnterForeground();
    EXPECT_TRUE(director->isAnimationStopped()) << "the ad is still in front";
    zanfir::AdsManagerNative::nativeRewardedVideoOnAdClosed();
    m_app->applicationWillEnterForeground();
    EXPECT_FALSE(director->isAnimationStopped());
    play(1.f);
}
