/*
 * Drives the desktop ad network through the game's ad helper and checks which events come back, in
 * which order, and who gets the input meanwhile. Requests go from the helper to the network, and
 * the answers return by way of the worker and the main thread, so a test has to play or deliver
 * frames before it looks at the results. The listeners write to one shared list of strings, which
 * makes the order across loads and shows visible. The last test exercises the worker alone,
 * without the fixture.
 */
#include "host/AdNetwork.h"

#include "HostTestSupport.h"

#include "host/AdCard.h"

using engine::RefPtr;
using host::AdCard;
using host::AdNetwork;
using host::AdNetworkMode;
using zanfir::AdsHelper;
using zanfir::AdType;
using zanfir::RewardedVideoAdListener;
using Events = std::vector<std::string>;

namespace {

class AdNetworkTest : public tuk_test::HostFixture {
protected:
    void start(AdNetworkMode mode) {
        // The methods are registered before init, because init has to find them to reach this
        // network. The asserts end only this helper, not the test that called it.
        network = std::make_unique<AdNetwork>(worker, mode);
        ASSERT_TRUE(network->registerMethods());
        zanfir::AdsConfig config;
        config.appId = "app";
        AdsHelper::getInstance()->init(config);
        ASSERT_TRUE(network->isInitialized());
        // The game's own rewarded-video listener that stays for every load.
        loads = zanfir::AdListener::create(AdType::REWARDED_VIDEO);
        // Without this the listener would not outlast its first answer, and later loads in the
        // same test would go unrecorded.
        loads->setForever(true);
        loads->onAdLoaded = [this] { events.push_back("loaded"); };
        loads->onAdFailedToLoad = [this](int code) {
            events.push_back("load failed " + std::to_string(code));
        };
        AdsHelper::getInstance()->getEventDispatcher()->addListener(loads);
    }
    void loadVideo() {
        AdsHelper::getInstance()->loadRewardedVideo();
        // The extra 0.1 seconds carries the clock past the delay, so the answer has arrived when
        // this returns.
        play(AdNetwork::kLoadDelay + 0.1f);
    }
    RefPtr<RewardedVideoAdListener> showVideo() {
        auto watch = RewardedVideoAdListener::create();
        watch->onAdOpened = [this] { events.push_back("opened"); };
        watch->onRewarded = [this](const std::string& type, int amount) {
            events.push_back("rewarded " + type + " " + std::to_string(amount));
        };
        // The raw pointer avoids a cycle: a counted reference held by the listener's own callback
        // would keep the listener alive for good.
        watch->onAdClosed = [this, raw = watch.get()] {
            events.push_back(raw->isRewarded() ? "closed, paid" : "closed, unpaid");
        };
        watch->onAdFailedToLoad = [this](int code) {
            events.push_back("show failed " + std::to_string(code));
        };
        AdsHelper::showRewardedVideo(watch);
        // The returned listener has already heard an open or a failure, since the frames for it
        // have run here.
        deliver();
        return watch;
    }

    // Built on the base fixture's worker and destroyed before it; TearDown has stopped the worker
    // by then, so no job is still running.
    std::unique_ptr<AdNetwork> network;
    RefPtr<zanfir::AdListener> loads;
    Events events;
};

TEST_F(AdNetworkTest, AWatchedVideoLoadsOpensCountsDownRewardsAndCloses) {
    start(AdNetworkMode::Normal);
    AdsHelper::getInstance()->loadRewardedVideo();
    // The two plays bracket the delay: the first ends about 0.1 seconds short of it, the second
    // goes past it.
    play(AdNetwork::kLoadDelay - 0.1f);
    EXPECT_FALSE(AdsHelper::isRewardedVideoLoaded());
    play(0.2f);
    EXPECT_TRUE(AdsHelper::isRewardedVideoLoaded());
    EXPECT_EQ(events, (Events{"loaded"}));

    auto watch = showVideo();
    ASSERT_NE(network->getCard(), nullptr);
    EXPECT_TRUE(director->hasOverlay());
    EXPECT_TRUE(AdsHelper::getInstance()->isAdOpened());
    EXPECT_FALSE(AdsHelper::isRewardedVideoLoaded()); // a video plays once

    // Stopping half a second before the end leaves the reward unearned, so closing now must report
    // unpaid.
    play(AdCard::kVideoSeconds - 0.5f);
    EXPECT_EQ(events, (Events{"loaded", "opened"}));
    tapAt(engine::Vec2(360.f, 640.f)); // on the card, not for the scene
    pressBack();
    // The back key closed the video; the scene heard neither.
    EXPECT_EQ(sceneTouches, 0);
    EXPECT_EQ(sceneKeys, 0);
    EXPECT_EQ(events, (Events{"loaded", "opened", "closed, unpaid"}));
    EXPECT_FALSE(watch->isRewarded());
    EXPECT_FALSE(director->hasOverlay());

    // The first video was used up by its show, so another has to be loaded. The event list is not
    // cleared and goes on growing from here.
    loadVideo();
    watch = showVideo();
    play(AdCard::kVideoSeconds + 0.1f);
    EXPECT_EQ(events.back(), "rewarded reward 1");
    EXPECT_TRUE(director->hasOverlay()); // it stays until closed
    // The reward came before the close, so the listener already counts as rewarded when onAdClosed
    // asks it.
    tap(network->getCard()->getCloseButton());
    EXPECT_EQ(events, (Events{"loaded", "opened", "closed, unpaid", "loaded", "opened", "rewarded reward 1",
                              "closed, paid"}));
    EXPECT_FALSE(AdsHelper::getInstance()->isAdOpened());
    EXPECT_EQ(network->getCard(), nullptr);

    tapAt(engine::Vec2(360.f, 640.f));
    EXPECT_EQ(sceneTouches, 1); // the scene has its input back
}

TEST_F(AdNetworkTest, NoFillFailsEveryLoadWithItsCode) {
    start(AdNetworkMode::NoFill);
    loadVideo();
    EXPECT_EQ(events, (Events{"load failed 3"}));
    EXPECT_FALSE(AdsHelper::isRewardedVideoLoaded());
    EXPECT_TRUE(AdsHelper::getInstance()->getEventDispatcher()->hasListener(loads)); // forever
}

TEST_F(AdNetworkTest, ShowsFailWhenUnavailableOrNotLoaded) {
    start(AdNetworkMode::Normal);
    // A failed show arrives as a failed load of the kind, so the forever listener hears it too.
    auto early = showVideo(); // nothing loaded yet
    EXPECT_EQ(events, (Events{"load failed 0", "show failed 0"}));
    // The show's own listener is dropped after its failure, unlike the forever one.
    EXPECT_FALSE(AdsHelper::getInstance()->getEventDispatcher()->hasListener(early));

    events.clear();
    // The mode can change on a running network. Loads still succeed in this one and only the show
    // fails, so "loaded" comes first.
    network->setMode(AdNetworkMode::Unavailable);
    loadVideo();
    showVideo();
    EXPECT_EQ(events, (Events{"loaded", "load failed 0", "show failed 0"}));
    EXPECT_FALSE(director->hasOverlay());
}

TEST_F(AdNetworkTest, BannerAndInterstitialAnswerAndShowNothing) {
    start(AdNetworkMode::Normal);
    auto* ads = AdsHelper::getInstance();
    ads->loadBanner();
    ads->loadInterstitial();
    play(AdNetwork::kLoadDelay + 0.1f);
    EXPECT_TRUE(AdsHelper::isBannerLoaded());
    EXPECT_TRUE(AdsHelper::isInterstitialLoaded());
    AdsHelper::showBanner(zanfir::AdListener::create(AdType::BANNER));
    EXPECT_TRUE(AdsHelper::isBannerVisible());
    AdsHelper::hideBanner();
    EXPECT_FALSE(AdsHelper::isBannerVisible());
    // The banner counts as visible but takes no room, so a layout that reserves its height moves
    // nothing.
    EXPECT_EQ(AdsHelper::getBannerHeight(), 0.f);

    auto interstitial = zanfir::AdListener::create(AdType::INTERSTITIAL);
    interstitial->onAdOpened = [this] { events.push_back("interstitial opened"); };
    interstitial->onAdClosed = [this] { events.push_back("interstitial closed"); };
    AdsHelper::showInterstitial(interstitial);
    // One delivery brings both events: the interstitial opens and closes again without an overlay
    // or any input.
    deliver();
    EXPECT_EQ(events, (Events{"interstitial opened", "interstitial closed"}));
    EXPECT_FALSE(director->hasOverlay());
}

TEST_F(AdNetworkTest, ModesReadFromTheirNames) {
    // The result goes into the second argument. Normal is read last, so each successful call has
    // to change the value that was there before.
    AdNetworkMode mode = AdNetworkMode::Normal;
    EXPECT_TRUE(AdNetwork::parseMode("no-fill", mode));
    EXPECT_EQ(mode, AdNetworkMode::NoFill);
    EXPECT_TRUE(AdNetwork::parseMode("unavailable", mode));
    EXPECT_EQ(mode, AdNetworkMode::Unavailable);
    EXPECT_TRUE(AdNetwork::parseMode("normal", mode));
    EXPECT_EQ(mode, AdNetworkMode::Normal);
    EXPECT_FALSE(AdNetwork::parseMode("sometimes", mode));
}

TEST(HostWorkerTest, RunsPostsInOrderOnItsOwnThread) {
    host::HostWorker worker;
    std::vector<int> order;
    std::vector<bool> onWorker;
    for (int i = 0; i < 5; ++i) {
        // The index is copied because the job may run after the loop has moved on; the vectors and
        // the worker outlive the jobs and are taken by reference.
        worker.post([&, i] {
            order.push_back(i);
            onWorker.push_back(worker.isWorkerThread());
        });
    }
    // The jobs fill both vectors without a lock, so the test may read them only after this wait.
    worker.waitUntilIdle();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(onWorker, std::vector<bool>(5, true));
    EXPECT_FALSE(worker.isWorkerThread());
    worker.stop();
    worker.post([&] { order.push_back(9); }); // ignored once stopped
    EXPECT_EQ(order.size(), 5u);
}

} // namespace
