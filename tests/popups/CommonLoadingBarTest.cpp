/*
 * Checks the loading bar's two separate timings: it blocks touches as soon as it is shown, while
 * its views appear only after the UI delay, and on dismissal the views vanish at once while the
 * node stays until the dismiss delay has passed. A tap catcher behind the bar counts the touches
 * that get through.
 */
#include "support/PopupWorldTest.h"

#include "engine/ui/Widget.h"
#include "framework/ZFNodeUtils.h"
#include "popups/CommonLoadingBar.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using engine::RefPtr;
using engine::Vec2;

namespace {

class CommonLoadingBarTest : public popup_test::PopupWorldTest {
protected:
    void SetUp() override {
        PopupWorldTest::SetUp();
        startPopupScene();
        RefPtr<engine::Widget> catcher = zanfir::ZFNodeUtils::createTouchNode();
        catcher->setClickCallback([this](engine::Widget*) { ++m_behindTaps; });
        m_scene->addChild(catcher);
    }
    static bool viewsVisible(CommonLoadingBar* bar) {
        return bar->getBackgroundView()->isVisible() && bar->getContentView()->isVisible();
    }
    int m_behindTaps = 0;
};

TEST_F(CommonLoadingBarTest, AShortWaitShowsNothingButBlocksTouchesFromTheStart) {
    RefPtr<CommonLoadingBar> bar = CommonLoadingBar::create();
    bar->setUIDelay(0.1f);
    bar->show(INT_MAX);
    EXPECT_EQ(bar->getParent(), m_scene.get());
    EXPECT_EQ(bar->getLocalZOrder(), INT_MAX);
    touchDown(1, Vec2(300.f, 300.f));
    stepFrames(1);
    touchUp(1, Vec2(300.f, 300.f));
    stepFrames(1);
    EXPECT_EQ(m_behindTaps, 0);
    stepFrames(1); // 0.05 s
    EXPECT_FALSE(viewsVisible(bar));
    // Dismissed at 0.05 s, half of the 0.1 s UI delay. The 0.2 s stepped next would reveal the
    // views if the pending delay were still running.
    bar->dismissWithDelay(0.f);
    EXPECT_EQ(bar->getParent(), nullptr);
    stepSeconds(0.2f);
    EXPECT_FALSE(viewsVisible(bar));
    tap(Vec2(300.f, 300.f));
    EXPECT_EQ(m_behindTaps, 1);
}

TEST_F(CommonLoadingBarTest, ShowsAfterItsDelayAndGoesAfterTheDismissDelay) {
    RefPtr<CommonLoadingBar> bar = CommonLoadingBar::create();
    bar->setUIDelay(0.1f);
    // With a null parent the bar still ends up in the running scene, as the parent checks below
    // show.
    bar->show(nullptr, 5);
    // Five frames are 0.083 s; the sixth reaches the 0.1 s delay.
    stepFrames(5);
    EXPECT_FALSE(viewsVisible(bar));
    stepFrames(1);
    EXPECT_TRUE(viewsVisible(bar));
    EXPECT_EQ(PopupManager::getFrontPopup(), bar.get());

    bar->dismissWithDelay(0.2f);
    EXPECT_FALSE(viewsVisible(bar));
    EXPECT_FALSE(bar->isShowing());
    bar->dismissWithDelay(0.f); // a second dismissal does nothing
    EXPECT_EQ(bar->getParent(), m_scene.get());
    // 0.2 s is 12 frames, so the bar is still attached after 11.
    stepFrames(11);
    EXPECT_EQ(bar->getParent(), m_scene.get());
    stepFrames(1);
    EXPECT_EQ(bar->getParent(), nullptr);
    EXPECT_EQ(PopupManager::getPopupCount(), 0);

    RefPtr<CommonLoadingBar> never = CommonLoadingBar::create();
    never->dismissWithDelay(0.f); // not shown: nothing
    // Creating a bar already counts it as a popup, and dismissing one that was never shown does
    // not take it off the count, so it is removed by hand.
    EXPECT_EQ(PopupManager::getPopupCount(), 1);
    PopupManager::getInstance()->removePopup(never);
}

TEST_F(CommonLoadingBarTest, DotsGrowEveryThreeTenthsAndTheMessageChangesAtTheNextTick) {
    RefPtr<CommonLoadingBar> bar = CommonLoadingBar::create();
    bar->show(0);
    EXPECT_TRUE(viewsVisible(bar));
    EXPECT_EQ(bar->getLabel()->getString(), "CONNECT");
    std::vector<std::string> texts;
    for (int tick = 0; tick < 5; ++tick) {
        // 18 frames are one tick of 0.3 s. The first tick writes no dot, the next three write one
        // to three, and the fifth starts over.
        stepFrames(18);
        texts.push_back(bar->getLabel()->getString());
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"CONNECT", "CONNECT.", "CONNECT..", "CONNECT...", "CONNECT"}));
    bar->setMessage("WAIT");
    EXPECT_EQ(bar->getMessage(), "WAIT");
    EXPECT_EQ(bar->getLabel()->getString(), "CONNECT");
    stepFrames(18);
    // The new text continues the dot cycle: the tick before wrote none, so this one writes one.
    EXPECT_EQ(bar->getLabel()->getString(), "WAIT.");
    bar->dismissWithDelay(0.f);
}

} // namespace
