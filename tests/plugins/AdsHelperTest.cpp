/*
 * Tests AdsHelper between the game and a recorded Java ad plugin. Calls from the game go out as
 * recorded commands, and the plugin's answers come in through AdsManagerNative on a second thread.
 * State flags on the helper change at once on that thread, whereas listeners are called on the
 * main thread when the next frame runs. Other cases cover switching ad kinds off, timed reloading
 * and use before init().
 */
#include "plugins/AdsHelper.h"

#include "PluginsTestSupport.h"

#include "plugins/AdsManagerNative.h"

#include <thread>

using engine::RefPtr;
using zanfir::AdsConfig;
using zanfir::AdsHelper;
using zanfir::AdsManagerNative;
using zanfir::AdType;
using zanfir::RewardedVideoAdListener;
using Calls = std::vector<std::string>;

namespace {

class AdsHelperTest : public tuk_test::PluginsFixture {
protected:
    void SetUp() override {
        PluginsFixture::SetUp();
        // The thread running the test also steps the frames, so it stands for the game's main
        // thread.
        mainThread = std::this_thread::get_id();
        AdsConfig config;
        // Four different ids, so that a swapped argument would show in the recorded initAd call.
        config.appId = "app";
        config.bannerUnitId = "b";
        config.interstitialUnitId = "i";
        config.rewardedVideoUnitId = "r";
        ads()->init(config);
    }
    static AdsHelper* ads() { return AdsHelper::getInstance(); }

    // A rewarded-video listener writing what it hears, and on which thread, into `heard`.
    RefPtr<RewardedVideoAdListener> watcher(const std::string& name) {
        auto l = RewardedVideoAdListener::create();
        // Each handler keeps its own copy of this helper. It also compares the current thread with
        // the main one, and the flag stays set once a single call came from elsewhere.
        auto note = [this, name](const std::string& what) {
            heard.push_back(name + ":" + what);
            offMainThread |= std::this_thread::get_id() != mainThread;
        };
        l->onAdOpened = [note] { note("opened"); };
        l->onRewarded = [note](const std::string& type, int amount) {
            note("rewarded " + type + " " + std::to_string(amount));
        };
        // The handler is stored inside the listener, so it holds a raw pointer: a counted
        // reference to its own owner would keep the listener alive for good.
        l->onAdClosed = [note, raw = l.get()] {
            note(raw->isRewarded() ? "closed after reward" : "closed unrewarded");
        };
        l->onAdFailedToLoad = [note](int code) { note("failed " + std::to_string(code)); };
        return l;
    }

    // Runs the ad network's side on a second thread, as a real SDK calls back.
    static void fromNetworkThread(const std::function<void()>& work) {
        std::thread network(work);
        // Waiting for the thread means its events are queued before the test goes on, so flags and
        // order can be checked without a race.
        network.join();
    }

    std::thread::id mainThread;
    std::vector<std::string> heard;
    bool offMainThread = false;
};

TEST_F(AdsHelperTest, InitTellsThePluginOnceAndKeepsTheFirstConfiguration) {
    EXPECT_EQ(java.take(), (Calls{"initAd(app,b,i,r)"}));
    AdsConfig other;
    other.appId = "second";
    // A second init() neither reaches the plugin nor replaces the ids.
    ads()->init(other);
    EXPECT_TRUE(java.take().empty());
    EXPECT_EQ(ads()->getConfig().appId, "app");
}

TEST_F(AdsHelperTest, RewardedVideoEventsHopToTheMainThreadInOrder) {
    java.take();
    auto listener = watcher("w");
    AdsHelper::showRewardedVideo(listener);
    EXPECT_EQ(java.take(), (Calls{"showRewardedVideo()"}));

    fromNetworkThread([] {
        AdsManagerNative::nativeRewardedVideoOnAdOpened();
        AdsManagerNative::nativeRewardedVideoOnRewarded("coins", 10);
    });
    // The flags are set on the network's thread; the game hears nothing before the next frame.
    EXPECT_TRUE(ads()->isAdOpened());
    EXPECT_TRUE(ads()->getRewardedVideo().listener->isOpened());
    EXPECT_TRUE(heard.empty());
    stepFrames(1);
    // Delivery of the opened event leaves the listener marked as open; the mark goes with the
    // close.
    EXPECT_TRUE(listener->isOpened());
    fromNetworkThread([] { AdsManagerNative::nativeRewardedVideoOnAdClosed(); });
    // The helper's own flag drops at once, before the frame that tells the listener.
    EXPECT_FALSE(ads()->isAdOpened());
    stepFrames(1);

    EXPECT_EQ(heard, (Calls{"w:opened", "w:rewarded coins 10", "w:closed after reward"}));
    EXPECT_FALSE(offMainThread);
    EXPECT_FALSE(listener->isOpened());
    EXPECT_FALSE(ads()->getEventDispatcher()->hasListener(listener));
}

TEST_F(AdsHelperTest, AVideoClosedEarlyIsNotRewarded) {
    auto listener = watcher("w");
    AdsHelper::showRewardedVideo(listener);
    // Both events wait for the same frame and still arrive in order. With no reward between them,
    // the close handler finds the listener unrewarded.
    fromNetworkThread([] {
        AdsManagerNative::nativeRewardedVideoOnAdOpened();
        AdsManagerNative::nativeRewardedVideoOnAdClosed();
    });
    stepFrames(1);
    EXPECT_EQ(heard, (Calls{"w:opened", "w:closed unrewarded"}));
    EXPECT_FALSE(listener->isRewarded());
}

TEST_F(AdsHelperTest, AFailedShowReachesTheListenerAndUnregistersIt) {
    auto listener = watcher("w");
    AdsHelper::showRewardedVideo(listener);
    fromNetworkThread([] { AdsManagerNative::nativeRewardedVideoOnAdFailedToLoad(3); });
    stepFrames(1);
    EXPECT_EQ(heard, (Calls{"w:failed 3"}));
    EXPECT_FALSE(ads()->getEventDispatcher()->hasListener(listener));
}

TEST_F(AdsHelperTest, InactiveKindsAreNeitherShownNorLoaded) {
    java.take();
    ads()->setActiveBanner(false);
    ads()->setActiveInterstitial(false);
    ads()->setActiveRewardedVideo(false);
    auto banner = zanfir::AdListener::create(AdType::BANNER);
    // An inactive kind must not register its listener either, since no event would ever come to
    // remove it; the empty list at the end covers this.
    AdsHelper::showBanner(banner);
    AdsHelper::showInterstitial(banner);
    AdsHelper::showRewardedVideo(watcher("w"));
    ads()->loadBanner();
    ads()->loadInterstitial();
    ads()->loadRewardedVideo();
    AdsHelper::hideBanner(); // always asked
    EXPECT_EQ(java.take(), (Calls{"hideBanner()"}));
    EXPECT_TRUE(ads()->getEventDispatcher()->getListeners().empty());
}

TEST_F(AdsHelperTest, AutoLoadReloadsOnlyActiveKindsThatAreNotLoadedAndNotOpen) {
    ads()->setActiveBanner(false);
    ads()->setActiveInterstitial(false);
    // An interval of 1 s is 60 frames, so nothing happens during the first 59 and the 60th
    // triggers the reload. Each block of 60 frames below therefore contains exactly one check.
    ads()->setAutoLoad(1.f);
    java.take();
    stepFrames(59);
    EXPECT_TRUE(java.takeCommands().empty());
    stepFrames(1);
    EXPECT_EQ(java.takeCommands(), (Calls{"loadRewardedVideo()"}));

    java.answers["isRewardedVideoLoaded"] = true;
    stepFrames(60);
    EXPECT_TRUE(java.takeCommands().empty());

    java.answers["isRewardedVideoLoaded"] = false;
    fromNetworkThread([] { AdsManagerNative::nativeRewardedVideoOnAdOpened(); });
    stepFrames(60);
    EXPECT_TRUE(java.takeCommands().empty()); // not while the video is on screen

    // All three kinds are now active, not loaded and not open, so a single check asks for each of
    // them once, banner first.
    ads()->setActiveBanner(true);
    ads()->setActiveInterstitial(true);
    fromNetworkThread([] { AdsManagerNative::nativeRewardedVideoOnAdClosed(); });
    stepFrames(60);
    EXPECT_EQ(java.takeCommands(), (Calls{"loadBanner()", "loadInterstitial()", "loadRewardedVideo()"}));

    ads()->setAutoLoad(0.f);
    // Two full intervals pass in silence, because an interval of 0 turns the timer off.
    stepFrames(120);
    EXPECT_TRUE(java.takeCommands().empty());
}

TEST_F(AdsHelperTest, NothingReachesThePluginBeforeInit) {
    AdsHelper::destroyInstance();
    java.take();
    // ads() has just created a new helper that was never initialised. These two calls do nothing,
    // and they come before the log capture, so the single problem counted belongs to
    // showRewardedVideo().
    ads()->loadRewardedVideo();
    ads()->checkAutoLoad();
    engine::LogCapture log;
    auto listener = watcher("w");
    AdsHelper::showRewardedVideo(listener);
    EXPECT_TRUE(java.takeCommands().empty());
    EXPECT_EQ(log.problemCount(), 1u);
    fromNetworkThread([] { AdsManagerNative::nativeRewardedVideoOnAdLoaded(); }); // nowhere to go
    stepFrames(1);
    EXPECT_TRUE(heard.empty());
}

TEST_F(AdsHelperTest, BannerSizeIsInDesignUnits) {
    // Two frame pixels now make one design unit, so the expected 160 units correspond to 320
    // pixels on the screen.
    engine::Director::getInstance()->setFrameSize(engine::Size(1440.f, 2560.f)); // twice the design size
    EXPECT_FLOAT_EQ(AdsHelper::getBannerWidth(), 160.f);
    EXPECT_FLOAT_EQ(AdsHelper::getBannerHeight(), 160.f);
}

} // namespace
