/*
 * Drives PopupManager through its registry, its listeners and its ways of opening popups: show,
 * cross and the queue of new characters. Popups register by entering the scene and drop out when
 * they leave it, and their events reach the manager's listeners, which is also how a cross learns
 * when to take its next step. Time moves only through stepFrames and stepSeconds, so each test
 * starts an action, steps a known time and then looks at the state. The manager is a singleton, so
 * listeners left behind would count in whatever runs next.
 */
#include "plugins/PluginsTestSupport.h"
#include "support/PopupWorldTest.h"

#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Sprite.h"
#include "engine/spine/SkeletonAnimation.h"
#include "framework/ZFAudioEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using engine::RefPtr;
using popup_test::TestPopup;

namespace {

// Counts the live test popups, so a test can see that nothing is kept after a scene switch.
int g_liveCountingPopups = 0;
class CountingPopup : public TestPopup {
public:
    explicit CountingPopup(PopupType type) : TestPopup(type) { ++g_liveCountingPopups; }
    ~CountingPopup() override { --g_liveCountingPopups; }
    // Redeclared because the create() of the base class would build a plain TestPopup, which is
    // not counted. Null when init() fails.
    static RefPtr<CountingPopup> create(PopupType type) {
        RefPtr<CountingPopup> popup(new CountingPopup(type));
        return popup->init() ? popup : nullptr;
    }
};

class PopupManagerTest : public popup_test::PopupWorldTest {
protected:
    PopupManager* manager() { return PopupManager::getInstance(); }

    // Returns a raw pointer: the scene's child list keeps the popup alive once the local reference
    // is gone, so the pointer must not be used after the popup leaves the scene.
    TestPopup* addPopup(PopupType type, bool visible = true) {
        RefPtr<TestPopup> popup = TestPopup::create(type);
        popup->setVisible(visible);
        m_scene->addChild(popup, PopupManager::kPopupZOrder);
        return popup.get();
    }

    // The log is captured by reference and has to outlive the listener, while the name is copied.
    // Each event is logged as name and number, for example "a:0" for ENTER.
    RefPtr<PopupListener> recorder(std::vector<std::string>& log, const std::string& name) {
        return PopupListener::create([&log, name](BasePopup*, PopupEventType e) {
            log.push_back(name + ":" + std::to_string(static_cast<int>(e)));
        });
    }

    // Outlives the scene, whose popups report their exit at the end of a test.
    std::vector<PopupEventType> events;
};

TEST_F(PopupManagerTest, RegistryFrontPopupAndInfo) {
    startPopupScene();
    EXPECT_EQ(PopupManager::getFrontPopup(), nullptr);
    EXPECT_EQ(PopupManager::getPopupCount(), 0);
    EXPECT_EQ(PopupManager::getPopupInfo(), "PopupInfo\n[\n]");

    TestPopup* continuePopup = addPopup(PopupType::CONTINUE, false);
    TestPopup* pause = addPopup(PopupType::PAUSE);
    // The newest popup is listed first, and hidden ones are listed too, with isVisible 0.
    EXPECT_EQ(PopupManager::getPopupInfo(), "PopupInfo\n[\n\tPAUSE isVisible: 1\n\tCONTINUE isVisible: 0\n]");
    EXPECT_EQ(PopupManager::getFrontPopup(), pause);

    // A later popup that is hidden is not in front.
    continuePopup->setVisible(true);
    // CONTINUE was added before PAUSE, so it can come to the front only because PAUSE is skipped
    // while hidden.
    pause->setVisible(false);
    EXPECT_EQ(PopupManager::getFrontPopup(), continuePopup);

    addPopup(PopupType::RANKING);
    addPopup(PopupType::GAME_OVER);
    addPopup(PopupType::GIFT);
    EXPECT_EQ(PopupManager::getPopupCount(), 5);
    EXPECT_EQ(PopupManager::getPopupCount(PopupType::RANKING), 1);
    // Of the five open popups two count as large, so the size rule goes by kind and not by
    // visibility, as all five kinds were asked in one count.
    EXPECT_EQ(PopupManager::getLargePopupCount(), 2);
    EXPECT_EQ(PopupManager::getPopup(PopupType::PAUSE), pause);
    EXPECT_FALSE(PopupManager::exists(PopupType::SHOP));
    // At least one of the three kinds just added has no name of its own in this text and is
    // printed as INVALID.
    EXPECT_NE(PopupManager::getPopupInfo().find("\tINVALID isVisible: 1\n"), std::string::npos);

    // Leaving the scene is enough to unregister; no call to the manager is needed.
    pause->removeFromParent();
    EXPECT_EQ(PopupManager::getPopupCount(), 4);
    EXPECT_FALSE(PopupManager::exists(PopupType::PAUSE));
    manager()->removePopup(nullptr); // not registered: nothing
    EXPECT_EQ(PopupManager::getPopupCount(), 4);
}

TEST_F(PopupManagerTest, ListenersRegisterOnceAndGoByTarget) {
    std::vector<std::string> log;
    RefPtr<PopupListener> a = recorder(log, "a");
    RefPtr<PopupListener> b = recorder(log, "b");
    RefPtr<engine::Node> owner = engine::Node::create();
    manager()->addListener(a);
    // The second registration of the same listener is ignored, so the count below is three: a, b
    // and the one without a function.
    manager()->addListener(a);
    manager()->addListener(owner, b);
    manager()->addListener(PopupListener::create()); // no function: skipped in dispatch
    EXPECT_EQ(manager()->getListenerCount(), 3u);
    manager()->dispatchEvent(nullptr, PopupEventType::ENTER);
    EXPECT_EQ(log, (std::vector<std::string>{"a:0", "b:0"}));
    // Removal takes the owner as well as the listener itself: b goes because it was registered
    // under this node.
    manager()->removeListener(owner.get());
    EXPECT_EQ(manager()->getListenerCount(), 2u);
    manager()->removeListener(a.get());
    // Removing a listener that is already gone does nothing. The one still counted is the listener
    // without a function.
    manager()->removeListener(a.get());
    EXPECT_EQ(manager()->getListenerCount(), 1u);
}

TEST_F(PopupManagerTest, DispatchToleratesListenersRemovingThemselvesAndOthers) {
    struct Case {
        const char* name;
        int remover;                    // index of the listener that removes
        std::vector<int> removes;       // whom it removes
        std::vector<std::string> heard; // who heard the first event
        std::size_t left;
    };
    // A listener removed before its turn must not be called. When 0 removes 2, only 0 and 1 hear
    // the event and two stay registered. When 2 removes 0, the latter has already been called, so
    // all three are heard and again two stay.
    const std::vector<Case> cases = {
        {"itself, first", 0, {0}, {"0", "1", "2"}, 2},   {"itself, middle", 1, {1}, {"0", "1", "2"}, 2},
        {"a later one", 0, {2}, {"0", "1"}, 2},          {"an earlier one", 2, {0}, {"0", "1", "2"}, 2},
        {"itself and the rest", 0, {0, 1, 2}, {"0"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> heard;
        std::vector<RefPtr<PopupListener>> listeners;
        // All three are created before any function is set, because a function may need the
        // pointer of a listener that comes later.
        for (int i = 0; i < 3; ++i) {
            listeners.push_back(PopupListener::create());
        }
        for (int i = 0; i < 3; ++i) {
            // Raw pointers on purpose: a counted reference inside the function would keep the
            // removed listener alive, even by itself, and hide an early release.
            std::vector<PopupListener*> targets;
            if (i == c.remover) {
                for (int r : c.removes) {
                    targets.push_back(listeners[r].get());
                }
            }
            listeners[i]->setOnPopupEvent([&heard, i, targets](BasePopup*, PopupEventType) {
                heard.push_back(std::to_string(i));
                for (PopupListener* t : targets) {
                    PopupManager::getInstance()->removeListener(t);
                }
            });
            manager()->addListener(listeners[i]);
        }
        // From here a removal during dispatch can drop the last reference to a listener whose own
        // function is still running, which is the hardest case the dispatch must survive.
        listeners.clear(); // the manager alone owns them
        manager()->dispatchEvent(nullptr, PopupEventType::EXIT);
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(manager()->getListenerCount(), c.left);
        // Clears the listeners that are left, so the next case counts from zero on a new instance.
        PopupManager::destroyInstance();
    }
}

TEST_F(PopupManagerTest, ShowOpensARegisteredKindOnTheCurrentScene) {
    startPopupScene();
    // A kind without a factory can't be built, so show() reports false and opens nothing.
    EXPECT_FALSE(manager()->show(PopupType::SHOP)); // no factory yet
    manager()->setPopupFactory(PopupType::SHOP,
                               [] { return RefPtr<BasePopup>(TestPopup::create(PopupType::SHOP)); });
    // The callback writes to the fixture's vector and not to a local one, since the popup still
    // reports events while the scene is torn down.
    ASSERT_TRUE(manager()->show([&](BasePopup*, PopupEventType e) { events.push_back(e); }, PopupType::SHOP));
    BasePopup* shop = PopupManager::getPopup(PopupType::SHOP);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getParent(), m_scene.get());
    EXPECT_EQ(shop->getLocalZOrder(), 1000);
    // show() starts the enter action itself; no frame has been stepped yet.
    EXPECT_TRUE(shop->isRunningEnterAction());
    stepSeconds(0.25f);
    // The order matters as much as the content: the popup is in the scene before its animation
    // starts, and the finish comes last.
    EXPECT_EQ(events, (std::vector<PopupEventType>{PopupEventType::ENTER, PopupEventType::ENTER_ACTION,
                                                   PopupEventType::ENTER_ACTION_FINISHED}));
}

TEST_F(PopupManagerTest, CrossWithoutBackEndsWhenTheNewPopupHasLeft) {
    startPopupScene();
    TestPopup* from = addPopup(PopupType::GAME_OVER);
    RefPtr<TestPopup> to = TestPopup::create(PopupType::RANKING);
    // An alias of the fixture's vector, which is still there when the popups report their exit
    // during teardown.
    std::vector<PopupEventType>& heard = events;
    manager()->cross([&](BasePopup*, PopupEventType e) { heard.push_back(e); }, from, to, nullptr);
    // The shorter time is set on the new popup at once, although it has not joined the scene: it
    // has to wait until the old one has finished leaving.
    EXPECT_FLOAT_EQ(to->getEnterTimeScale(), 0.7f);
    // The cross follows its popups through a single listener, which stays until the new popup has
    // left again.
    EXPECT_EQ(manager()->getListenerCount(), 1u);
    EXPECT_EQ(m_menuScene->selected, TopMenuSwitch::kBack);
    EXPECT_EQ(to->getParent(), nullptr);

    // At 60 frames a second 0.175 s is 10.5 frames, so an animation ends on the eleventh frame.
    stepFrames(11); // 0.25 s x 0.7 = 0.175 s
    EXPECT_FALSE(from->isRunningExitAction());
    // The old popup gets its normal exit speed back once its part is over, so a later exit is not
    // shortened.
    EXPECT_FLOAT_EQ(from->getExitTimeScale(), 1.f);
    EXPECT_EQ(to->getParent(), m_scene.get());
    EXPECT_EQ(to->getLocalZOrder(), 1000);
    EXPECT_TRUE(to->isRunningEnterAction());
    stepFrames(11);
    // The enter scale is back to normal, but the cross is not finished: its listener still waits
    // for this popup to leave.
    EXPECT_FLOAT_EQ(to->getEnterTimeScale(), 1.f);
    EXPECT_EQ(manager()->getListenerCount(), 1u);

    EXPECT_FLOAT_EQ(to->getExitTimeScale(), 0.7f); // reset only once it has left
    to->dismissWithAction(nullptr);
    // The tenth frame is at about 0.167 s, just short of 0.175 s, so the listener must still be
    // there; the frame after that removes it.
    stepFrames(10);
    EXPECT_EQ(manager()->getListenerCount(), 1u);
    stepFrames(1);
    EXPECT_EQ(manager()->getListenerCount(), 0u);
    // Only the two ends of the list are pinned, so the events in between can change without
    // failing this test.
    EXPECT_EQ(heard.front(), PopupEventType::EXIT_ACTION);
    EXPECT_EQ(heard.back(), PopupEventType::EXIT_ACTION_FINISHED);
}

TEST_F(PopupManagerTest, CrossWithBackBringsTheBackPopupInAgain) {
    startPopupScene();
    TestPopup* gameOver = addPopup(PopupType::GAME_OVER);
    TestPopup* ranking = addPopup(PopupType::RANKING);
    RefPtr<TestPopup> shop = TestPopup::create(PopupType::SHOP);
    manager()->cross(ranking, shop, gameOver);
    // Long enough for both halves of the cross, leaving and entering, which take 2 x 0.175 = 0.35
    // s.
    stepSeconds(0.4f);
    ranking->dismiss(); // the shop replaces the ranking popup
    EXPECT_EQ(PopupManager::getFrontPopup(), shop.get());

    shop->dismissWithAction(nullptr);
    // The shop needs 0.175 s to leave, so after 0.25 s the back popup is already part of the way
    // through its own shortened entrance.
    stepSeconds(0.25f);
    EXPECT_TRUE(gameOver->isRunningEnterAction());
    EXPECT_FLOAT_EQ(gameOver->getEnterTimeScale(), 0.7f);
    EXPECT_EQ(manager()->getListenerCount(), 1u);
    // Together with the frames it has already run, these 11 carry the back popup past its 0.175 s.
    // The cross then resets the scale and removes its listener.
    stepFrames(11);
    EXPECT_FALSE(gameOver->isRunningEnterAction());
    EXPECT_FLOAT_EQ(gameOver->getEnterTimeScale(), 1.f);
    EXPECT_EQ(manager()->getListenerCount(), 0u);
    EXPECT_EQ(PopupManager::getPopupCount(), 1);
}

TEST_F(PopupManagerTest, SceneSwitchInTheMiddleOfACrossDropsTheCrossAndItsPopups) {
    // The first half of the cross ends on frame 11, so 3 frames stop inside it and 15 stop inside
    // the second half.
    for (int frames : {3, 15}) { // while `from` leaves, and while `to` comes in
        SCOPED_TRACE(frames);
        startPopupScene();
        RefPtr<CountingPopup> from = CountingPopup::create(PopupType::GAME_OVER);
        // Added by hand because addPopup() builds popups that are not counted.
        m_scene->addChild(from, PopupManager::kPopupZOrder);
        RefPtr<CountingPopup> to = CountingPopup::create(PopupType::RANKING);
        RefPtr<CountingPopup> back = CountingPopup::create(PopupType::NEW_RECORD);
        manager()->cross(from, to, back);
        // With the local references gone, only the scene and the running cross can keep these
        // popups alive, so a count above zero at the end means that one of them held on.
        from = nullptr;
        to = nullptr;
        back = nullptr;
        stepFrames(frames);
        // Makes sure the switch really happens during the cross; without it the checks below could
        // pass on a cross that had already ended.
        ASSERT_EQ(manager()->getListenerCount(), 1u);

        // The fixture's own reference would keep the old scene, and the popups in it, alive after
        // the switch.
        m_menuScene = nullptr;
        switchTo(BaseScene::create());
        // The old scene is let go when the director moves on to the next frame.
        stepFrames(1);
        EXPECT_EQ(manager()->getListenerCount(), 0u);
        EXPECT_EQ(PopupManager::getPopupCount(), 0);
        EXPECT_EQ(g_liveCountingPopups, 0);
        EXPECT_FALSE(screenLocked());
        stepSeconds(SceneManager::kReplacingGuardDuration); // the next round switches again
    }
}

TEST_F(PopupManagerTest, GetCharacterSequenceShowsThreeCharactersOverOneBackdrop) {
    // Records the calls that would go to the Java side, so the analytics events can be compared as
    // text.
    tuk_test::RecordingJavaSide java;
    startPopupScene();
    std::vector<std::string> created;
    manager()->setGetCharacterPopupFactory([&](const Character& c) {
        created.push_back(c.charId);
        return RefPtr<BasePopup>(TestPopup::create(PopupType::GET_CHARACTER));
    });
    std::vector<Character> characters(3);
    characters[0].charId = "mei";
    characters[1].charId = "oni";
    characters[2].charId = "jin";
    // Taken before the sequence starts, so that the end of the test can show that nothing of it
    // stays behind.
    const std::size_t before = m_scene->getChildrenCount();
    manager()->showGetCharacterPopup(characters);
    // All three popups are built at once and in the order given, although just one of them is
    // shown at a time.
    EXPECT_EQ(created, (std::vector<std::string>{"mei", "oni", "jin"}));
    EXPECT_EQ(java.takeCommands(),
              (std::vector<std::string>{"logEvent(character_get,{\"char_id\":\"mei\"})",
                                        "logEvent(character_get,{\"char_id\":\"oni\"})",
                                        "logEvent(character_get,{\"char_id\":\"jin\"})"}));
    ASSERT_EQ(manager()->getGetCharacterPopupQueue().size(), 3u);
    EXPECT_EQ(m_scene->getChildrenCount(), before + 6); // backdrop, shine, powder, three popups

    engine::ColorLayer* backdrop = nullptr;
    engine::Sprite* shine = nullptr;
    engine::SkeletonAnimation* powder = nullptr;
    // The nodes are told apart by type. The layers are backdrop and shine at 1020, popups at 1021
    // and powder at 1022, so the powder is drawn over the popup and the shine behind it.
    for (const RefPtr<engine::Node>& child : m_scene->getChildren()) {
        if (auto* layer = dynamic_cast<engine::ColorLayer*>(child.get())) {
            backdrop = layer;
            EXPECT_EQ(child->getLocalZOrder(), 1020);
        } else if (auto* sprite = dynamic_cast<engine::Sprite*>(child.get())) {
            shine = sprite;
            EXPECT_EQ(child->getLocalZOrder(), 1020);
        } else if (auto* skeleton = dynamic_cast<engine::SkeletonAnimation*>(child.get())) {
            powder = skeleton;
            EXPECT_EQ(child->getLocalZOrder(), 1022);
        } else if (dynamic_cast<BasePopup*>(child.get())) {
            EXPECT_EQ(child->getLocalZOrder(), 1021);
        }
    }
    ASSERT_TRUE(backdrop && shine && powder);
    // A copy of the list, so the indexes below keep their meaning while the manager takes popups
    // out of its own queue.
    const std::vector<BasePopup*> queue = manager()->getGetCharacterPopupQueue();
    EXPECT_TRUE(queue[0]->isVisible());
    EXPECT_FALSE(queue[1]->isVisible());
    EXPECT_FALSE(shine->isVisible());
    // The backdrop starts fully clear and fades in along with the first popup.
    EXPECT_EQ(backdrop->getOpacity(), 0);

    stepSeconds(0.25f); // the first one has entered
    // 191 of 255 is about three quarters opaque.
    EXPECT_EQ(backdrop->getOpacity(), 191);
    EXPECT_TRUE(shine->isVisible());
    EXPECT_TRUE(powder->isVisible());
    EXPECT_EQ(zanfir::ZFAudioEngine::getInstance()->getAudioId("sounds/fanfare.mp3").size(), 1u);

    // The first two go at once, and the next shows without an animation of its own.
    std::vector<PopupEventType>& secondEvents = events;
    queue[1]->setOnPopupEventListener([&](engine::Node*, PopupEventType e) { secondEvents.push_back(e); });
    queue[0]->dismissWithAction(nullptr);
    EXPECT_TRUE(queue[1]->isVisible());
    // The next popup is simply made visible, so it reports the end of an entrance without ever
    // reporting the start.
    EXPECT_EQ(secondEvents, std::vector<PopupEventType>{PopupEventType::ENTER_ACTION_FINISHED});
    queue[1]->dismissWithAction(nullptr);
    EXPECT_TRUE(queue[2]->isVisible());
    stepFrames(2);
    // Neither faded nor replaced: the backdrop is shared and has to stay until the last popup
    // goes.
    EXPECT_EQ(backdrop->getOpacity(), 191); // still the same backdrop
    EXPECT_TRUE(backdrop->getParent());

    // Keeps the node alive after the scene lets go of it, so that its parent can still be read.
    RefPtr<engine::Node> keepBackdrop(backdrop);
    queue[2]->dismissWithAction(nullptr); // the last animates out with the backdrop
    // The backdrop is gone at 0.15 s, while the popup itself gets the full 0.15 + 0.1 = 0.25 s to
    // leave.
    stepSeconds(0.15f);
    EXPECT_EQ(keepBackdrop->getParent(), nullptr);
    stepSeconds(0.1f);
    EXPECT_EQ(PopupManager::getPopupCount(), 0);
    EXPECT_EQ(m_scene->getChildrenCount(), before);
    EXPECT_EQ(zanfir::ZFAudioEngine::getInstance()->getAudioId("sounds/fanfare.mp3").size() <= 1u, true);
}

} // namespace
