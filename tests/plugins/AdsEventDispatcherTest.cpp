/*
 * Exercises the dispatcher that carries ad events to registered listeners. A dispatch call only
 * queues the event; stepping one frame delivers it to the listeners of that ad type, in the order
 * they were added. After a closed or failed event the listeners of that type are removed unless
 * marked forever. Handlers write into one shared list, so its contents show who heard what and in
 * which order.
 */
#include "plugins/AdsEventDispatcher.h"

#include "PluginsTestSupport.h"

#include "plugins/RewardedVideoAdListener.h"

#include "engine/scene/Node.h"

using engine::RefPtr;
using zanfir::AdListener;
using zanfir::AdsEventDispatcher;
using zanfir::AdType;
using zanfir::RewardedVideoAdListener;

namespace {

class AdsEventDispatcherTest : public tuk_test::PluginsFixture {
protected:
    // Creates a listener that writes "name:event" into heard, and registers it straight away, so
    // the order of listen() calls is the order of delivery. The handlers hold a copy of the name
    // but a plain pointer to the fixture.
    RefPtr<AdListener> listen(AdType type, const std::string& name, bool forever = false) {
        auto l = AdListener::create(type);
        l->setForever(forever);
        l->onAdLoaded = [this, name] { heard.push_back(name + ":loaded"); };
        l->onAdFailedToLoad = [this, name](int code) {
            heard.push_back(name + ":failed " + std::to_string(code));
        };
        l->onAdOpened = [this, name] { heard.push_back(name + ":opened"); };
        l->onAdClosed = [this, name] { heard.push_back(name + ":closed"); };
        dispatcher->addListener(l);
        return l;
    }

    RefPtr<AdsEventDispatcher> dispatcher = AdsEventDispatcher::create();
    std::vector<std::string> heard;
};

TEST_F(AdsEventDispatcherTest, AddIgnoresNullAndRepeatsAndSetsTheTypeWhenGiven) {
    auto l = AdListener::create(AdType::BANNER);
    dispatcher->addListener(nullptr);
    dispatcher->addListener(l);
    // The listener is already registered, so the list stays at one entry, yet the type given here
    // still replaces BANNER.
    dispatcher->addListener(AdType::INTERSTITIAL, l);
    EXPECT_EQ(dispatcher->getListeners().size(), 1u);
    EXPECT_EQ(l->getType(), AdType::INTERSTITIAL);
}

TEST_F(AdsEventDispatcherTest, EventsArriveOnlyInTheNextFrameInTheOrderReported) {
    listen(AdType::REWARDED_VIDEO, "a");
    dispatcher->dispatchLoadedEvent(AdType::REWARDED_VIDEO);
    dispatcher->dispatchOpenedEvent(AdType::REWARDED_VIDEO);
    dispatcher->dispatchClosedEvent(AdType::REWARDED_VIDEO);
    EXPECT_TRUE(heard.empty());
    stepFrames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:loaded", "a:opened", "a:closed"}));
}

TEST_F(AdsEventDispatcherTest, ForeverListenersSurviveACloseAndAFailedLoadWhileOthersAreRemoved) {
    auto once = listen(AdType::INTERSTITIAL, "once");
    auto forever = listen(AdType::INTERSTITIAL, "forever", true);
    auto other = listen(AdType::BANNER, "banner");
    // Both interstitial listeners hear the close, and only then is the one without the forever
    // mark removed. The banner listener neither hears it nor is touched.
    dispatcher->dispatchClosedEvent(AdType::INTERSTITIAL);
    stepFrames(1);
    EXPECT_FALSE(dispatcher->hasListener(once));
    EXPECT_TRUE(dispatcher->hasListener(forever));
    EXPECT_TRUE(dispatcher->hasListener(other)); // another kind is untouched

    // Added after the surviving listener, so it comes second when the failure with code 3 is
    // delivered.
    auto again = listen(AdType::INTERSTITIAL, "again");
    dispatcher->dispatchFailedToLoadEvent(AdType::INTERSTITIAL, 3);
    stepFrames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"once:closed", "forever:closed", "forever:failed 3",
                                               "again:failed 3"}));
    EXPECT_TRUE(dispatcher->hasListener(forever));
    EXPECT_FALSE(dispatcher->hasListener(again));
}

TEST_F(AdsEventDispatcherTest, RemovingAnOwnerRemovesAllItsListenersAndOnlyThose) {
    auto owner = engine::Node::create();
    auto other = engine::Node::create();
    auto a = listen(AdType::BANNER, "a");
    auto b = listen(AdType::REWARDED_VIDEO, "b");
    auto c = listen(AdType::BANNER, "c");
    // The target ties a listener to an owner, whatever its ad type: the owner holds one banner and
    // one rewarded-video listener, and both must go together.
    a->setTarget(owner);
    b->setTarget(owner);
    c->setTarget(other);
    // The cast selects the overload that removes by owner rather than the one that takes a
    // listener.
    dispatcher->removeListener(static_cast<engine::Ref*>(owner.get()));
    ASSERT_EQ(dispatcher->getListeners().size(), 1u);
    EXPECT_EQ(dispatcher->getListeners().front(), c);
}

TEST_F(AdsEventDispatcherTest, HandlersMayRemoveAndAddListenersDuringADelivery) {
    auto first = AdListener::create(AdType::BANNER);
    auto second = listen(AdType::BANNER, "second");
    RefPtr<AdListener> added;
    // Changes the list while it is being delivered. A listener removed by an earlier handler must
    // not be called any more, and one added meanwhile must wait for the next event, so neither
    // second nor added appears in heard.
    first->onAdLoaded = [&] {
        heard.push_back("first:loaded");
        dispatcher->removeListener(second.get());
        added = listen(AdType::BANNER, "added");
    };
    // first goes ahead of second
    dispatcher->removeListener(second.get());
    dispatcher->addListener(first);
    dispatcher->addListener(second);
    dispatcher->dispatchLoadedEvent(AdType::BANNER);
    stepFrames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"first:loaded"}));
    EXPECT_TRUE(dispatcher->hasListener(added));
}

TEST_F(AdsEventDispatcherTest, RewardReachesEveryRewardedVideoListenerAndSticks) {
    auto a = RewardedVideoAdListener::create();
    auto b = RewardedVideoAdListener::create(); // no handler: still marked
    std::string got;
    a->onRewarded = [&](const std::string& type, int amount) { got = type + " " + std::to_string(amount); };
    dispatcher->addListener(a);
    dispatcher->addListener(b);
    dispatcher->dispatchRewardedEvent("coins", 10);
    // Reward and close are delivered in the same frame. The close removes the listeners but leaves
    // their rewarded mark, so a caller can still ask for it afterwards.
    dispatcher->dispatchClosedEvent(AdType::REWARDED_VIDEO);
    stepFrames(1);
    EXPECT_EQ(got, "coins 10");
    EXPECT_TRUE(a->isRewarded());
    EXPECT_TRUE(b->isRewarded());
    EXPECT_FALSE(dispatcher->hasListener(a));
}

TEST_F(AdsEventDispatcherTest, AQueuedDeliveryIsDroppedWithTheDispatcher) {
    listen(AdType::BANNER, "a");
    dispatcher->dispatchLoadedEvent(AdType::BANNER);
    // Releases the fixture's reference while the event is still queued. The listener handlers are
    // intact, so an empty list means that the delivery itself was cancelled.
    dispatcher = nullptr;
    stepFrames(1);
    EXPECT_TRUE(heard.empty());
}

} // namespace
