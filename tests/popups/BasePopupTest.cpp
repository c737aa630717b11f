/*
 * Follows a test popup through its life: entering with a fading dim and sliding content, taking
 * touches and the back key, and leaving with or without an animation. The popup reports its events
 * to a list, the menu scene records swaps and clicks, and the popup manager counts open popups;
 * the tests compare these after stepping frames of 1/60 s. Touches are locked while an animation
 * starts, so most tests first step past the 0.25 s enter animation.
 */
#include "support/PopupWorldTest.h"

#include "engine/ui/Widget.h"
#include "framework/ZFNodeUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::RefPtr;
using engine::Vec2;
using popup_test::TestPopup;

namespace {

class BasePopupTest : public popup_test::PopupWorldTest {
protected:
    // A popup on the scene at the popup z-order, entering, with its events recorded.
    TestPopup* openPopup(PopupType type = PopupType::SHOP) {
        // When this reference goes out of scope, the scene keeps the popup alive. The returned raw
        // pointer is therefore good only until the popup leaves the scene; a test that looks at it
        // later must hold its own RefPtr.
        RefPtr<TestPopup> popup = TestPopup::create(type);
        popup->setOnPopupEventListener([this](engine::Node*, PopupEventType e) { events.push_back(e); });
        m_scene->addChild(popup, PopupManager::kPopupZOrder);
        popup->runEnterAction(nullptr);
        return popup.get();
    }

    // A full-screen tap catcher behind every popup.
    int* addCatcherBehind() {
        // At z-order 0 the catcher lies below the popups, so its count rises only for taps that no
        // popup took.
        RefPtr<engine::Widget> catcher = zanfir::ZFNodeUtils::createTouchNode();
        catcher->setClickCallback([this](engine::Widget*) { ++m_behindTaps; });
        m_scene->addChild(catcher, 0);
        return &m_behindTaps;
    }

    std::vector<PopupEventType> events;
    int m_behindTaps = 0;
};

TEST_F(BasePopupTest, EntersWithTheFadeAndSlideTimingsAndUnlocksAtTheEnd) {
    startPopupScene();
    TestPopup* popup = openPopup();
    EXPECT_EQ(popup->getLocalZOrder(), 1000);
    EXPECT_TRUE(popup->isRunningEnterAction());
    // The menu showed the setting button before; the popup remembers it in order to put it back
    // when it closes.
    EXPECT_EQ(popup->getToRestoreTopMenu(), TopMenuSwitch::kSetting);
    EXPECT_TRUE(screenLocked());
    // The content starts 1280 units away from its resting place at the origin, while the dim
    // starts fully transparent.
    EXPECT_EQ(popup->getContentView()->getPosition(), Vec2(0.f, 1280.f));
    EXPECT_EQ(popup->getBackgroundView()->getOpacity(), 0);
    EXPECT_EQ(m_menuScene->swaps, std::vector<int>{TopMenuSwitch::kBack});
    EXPECT_FLOAT_EQ(m_menuScene->swapDurations.at(0), 0.25f);

    stepFrames(9); // 0.15 s: the dim is complete, the slide is not
    EXPECT_EQ(popup->getBackgroundView()->getOpacity(), 255);
    EXPECT_GT(popup->getContentView()->getPositionY(), 0.f);
    EXPECT_FALSE(screenLocked()); // the shorter animation's end gives touches back
    // 9 + 5 = 14 frames, one short of the 15 that make 0.25 s, so the enter action must still be
    // running.
    stepFrames(5);
    EXPECT_TRUE(popup->isRunningEnterAction());
    stepFrames(1); // 0.25 s
    EXPECT_EQ(popup->getContentView()->getPosition(), Vec2(0.f, 0.f));
    EXPECT_FALSE(popup->isRunningEnterAction());
    EXPECT_FALSE(screenLocked());
    EXPECT_EQ(events, (std::vector<PopupEventType>{PopupEventType::ENTER, PopupEventType::ENTER_ACTION,
                                                   PopupEventType::ENTER_ACTION_FINISHED}));
    // The dim is black at fill opacity 191.
    EXPECT_TRUE(popup->getBackgroundView()->hasBackgroundColor());
    EXPECT_EQ(popup->getBackgroundView()->getBackgroundColorOpacity(), 191);
}

TEST_F(BasePopupTest, SwallowsEveryTouchWhileVisibleAndLetsThemThroughWhenHidden) {
    startPopupScene();
    int* behind = addCatcherBehind();
    // Shows that the catcher works before any popup is open; otherwise an unchanged count later
    // would prove nothing.
    tap(Vec2(100.f, 100.f));
    ASSERT_EQ(*behind, 1);

    TestPopup* popup = openPopup();
    stepSeconds(0.25f);
    tap(Vec2(100.f, 100.f)); // outside any panel: the popup takes it
    tap(Vec2(600.f, 1200.f));
    EXPECT_EQ(*behind, 1);

    // The popup stays in the scene and is only hidden, so visibility alone decides whether it
    // takes touches.
    popup->setVisible(false);
    tap(Vec2(100.f, 100.f));
    EXPECT_EQ(*behind, 2);
}

TEST_F(BasePopupTest, BackKeyIsSwallowedDuringTheAnimationAndPressesBackAfterIt) {
    startPopupScene();
    TestPopup* popup = openPopup();
    // Three frames are 0.05 s, well inside the enter animation.
    stepFrames(3);
    pressBackKey();
    EXPECT_TRUE(m_menuScene->clicks.empty());
    EXPECT_EQ(PopupManager::getPopupCount(), 1);

    stepSeconds(0.25f);
    pressBackKey();
    // The key arrives as a click on the menu's back button, and the popup starts its exit
    // animation.
    EXPECT_EQ(m_menuScene->clicks, std::vector<int>{TopMenuSwitch::kBack});
    EXPECT_TRUE(popup->isRunningExitAction());
    pressBackKey(); // mid-exit: swallowed again
    EXPECT_EQ(m_menuScene->clicks.size(), 1u);
    stepSeconds(0.25f);
    EXPECT_EQ(PopupManager::getPopupCount(), 0);
    // Closing gives the menu back the button that was remembered on entering.
    EXPECT_EQ(m_menuScene->selected, TopMenuSwitch::kSetting);
    EXPECT_FALSE(screenLocked());
}

TEST_F(BasePopupTest, BackKeyActsOnlyForTheFrontPopup) {
    startPopupScene();
    TestPopup* under = openPopup(PopupType::GAME_OVER);
    TestPopup* front = openPopup(PopupType::RANKING);
    stepSeconds(0.3f);
    // False means that this popup did not act on the key, because another one is in front.
    EXPECT_FALSE(under->onBackKeyReleased());
    pressBackKey(); // both hear it
    // One click although two popups listen; a second would mean that the lower popup had answered
    // as well.
    EXPECT_EQ(m_menuScene->clicks.size(), 1u);
    EXPECT_TRUE(front->isRunningExitAction());
    EXPECT_FALSE(under->isRunningExitAction());
    stepSeconds(0.3f);
    EXPECT_EQ(PopupManager::getFrontPopup(), under);
}

TEST_F(BasePopupTest, BackKeyIsLeftAloneWithoutMenuWhenTheMenuIsHiddenOrShowsNoBackButton) {
    struct Case {
        const char* name;
        bool withMenu;
        bool menuVisible;
        int selected;
    };
    for (const Case& c :
         {Case{"no common menu", false, true, 0}, Case{"hidden menu", true, false, TopMenuSwitch::kBack},
          Case{"pause shown", true, true, TopMenuSwitch::kPause}}) {
        SCOPED_TRACE(c.name);
        startPopupScene(c.withMenu);
        TestPopup* popup = openPopup();
        stepSeconds(0.3f);
        if (m_menuScene) {
            // Changed only after the popup has entered, because entering swaps the menu to the
            // back button and would overwrite an earlier setting.
            m_menuScene->menuVisible = c.menuVisible;
            m_menuScene->selected = c.selected;
        }
        EXPECT_FALSE(popup->onBackKeyReleased());
        EXPECT_FALSE(popup->isRunningExitAction());
        if (!c.withMenu) {
            // Without a menu there is no button to remember, which -1 stands for.
            EXPECT_EQ(popup->getToRestoreTopMenu(), -1);
        }
        popup->dismiss();
        m_menuScene = nullptr;
    }
}

TEST_F(BasePopupTest, DismissWithoutAnimationCallsFinishBeforeTheDismissListenerInTheSameFrame) {
    startPopupScene();
    // Holds the popup past its removal, since its parent is read afterwards.
    RefPtr<TestPopup> popup(openPopup());
    stepSeconds(0.3f);
    popup->setIgnoreDismissAction(true);
    std::vector<std::string> order;
    popup->setOnDismissListener([&](engine::Node* node) {
        EXPECT_EQ(node, popup.get());
        order.push_back("dismiss");
    });
    popup->dismissWithAction([&] { order.push_back("finished"); });
    // No frame is stepped in between, so both callbacks have run inside dismissWithAction itself.
    EXPECT_EQ(order, (std::vector<std::string>{"finished", "dismiss"}));
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(PopupManager::getPopupCount(), 0);
    EXPECT_EQ(events.back(), PopupEventType::EXIT);
}

TEST_F(BasePopupTest, PopupDismissedDuringItsEnterAnimationLeavesNothingLocked) {
    startPopupScene();
    TestPopup* removed = openPopup();
    // Four frames are about 0.07 s, so both the dim and the slide are still under way.
    stepFrames(4);
    ASSERT_TRUE(screenLocked());
    removed->dismiss();
    EXPECT_FALSE(screenLocked());
    EXPECT_EQ(PopupManager::getPopupCount(), 0);
    stepSeconds(0.3f); // the dropped animations call nothing
    // EXIT is still the last event: a surviving enter animation would have added
    // ENTER_ACTION_FINISHED behind it.
    EXPECT_EQ(events.back(), PopupEventType::EXIT);

    // Closing with the exit animation while entering: both animations end, then it goes.
    events.clear();
    TestPopup* closed = openPopup();
    stepFrames(4);
    bool finished = false;
    closed->dismissWithAction([&] { finished = true; });
    stepSeconds(0.3f);
    EXPECT_TRUE(finished);
    EXPECT_EQ(PopupManager::getPopupCount(), 0);
    EXPECT_FALSE(screenLocked());
    // The enter action began four frames before the exit, so its end is reported first; EXIT comes
    // last, once both are done.
    EXPECT_EQ(events,
              (std::vector<PopupEventType>{PopupEventType::ENTER, PopupEventType::ENTER_ACTION,
                                           PopupEventType::EXIT_ACTION, PopupEventType::ENTER_ACTION_FINISHED,
                                           PopupEventType::EXIT_ACTION_FINISHED, PopupEventType::EXIT}));
}

TEST_F(BasePopupTest, SlideInLeavesTheContentAtTheOriginAndTouchesUnlocked) {
    startPopupScene(false);
    RefPtr<TestPopup> popup = TestPopup::create();
    // Added without runEnterAction, so the slide is the only animation. With no shorter dim to end
    // the lock early, touches stay locked for all 15 frames.
    m_scene->addChild(popup);
    bool done = false;
    popup->runSlideInAction([&] { done = true; }, 0.25f);
    stepFrames(14);
    EXPECT_FALSE(done);
    EXPECT_TRUE(screenLocked());
    stepFrames(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(popup->getContentView()->getPosition(), Vec2(0.f, 0.f));
    EXPECT_FALSE(screenLocked());
}

} // namespace
