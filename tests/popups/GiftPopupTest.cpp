// The gift popup's own touches and button; the gift cycle around it is played in the scenario
// tests.

#include "support/PopupWorldTest.h"

#include "popups/GiftPopup.h"

#include <gtest/gtest.h>

using engine::RefPtr;
using engine::Vec2;

namespace {

class GiftPopupTest : public popup_test::PopupWorldTest {
protected:
    void SetUp() override {
        PopupWorldTest::SetUp();
        startPopupScene();
        m_popup = GiftPopup::create(GiftRewardItem{GiftType::BOOST, 520});
        m_popup->setOnGetListener([this](engine::Node*) { ++m_gets; });
        m_scene->addChild(m_popup, 1020);
        // The fixture starts the entry itself, so each test begins with the popup still coming in.
        m_popup->runEnterAction(nullptr);
    }
    void TearDown() override {
        // Drops the fixture's reference before the base class takes the world down, so the popup
        // doesn't outlive it.
        m_popup = nullptr;
        PopupWorldTest::TearDown();
    }
    static Vec2 centreOf(const engine::Node* node) { return node->getBoundingBoxInWorld().getCenter(); }
    // The fixture's own reference keeps the popup valid after it leaves the scene, so its parent
    // can still be asked for.
    bool isUp() const { return m_popup->getParent() != nullptr; }

    RefPtr<GiftPopup> m_popup;
    int m_gets = 0;
};

TEST_F(GiftPopupTest, OutsideTapsCloseItOnlyOnceItIsInAndPanelTapsDoNothing) {
    EXPECT_EQ(m_popup->getAmountLabel()->getString(), "520");
    stepFrames(2);
    tap(Vec2(60.f, 60.f)); // still entering
    // Long enough for the entry to end, and for a close wrongly started by the early tap to show.
    stepSeconds(0.5f);
    EXPECT_TRUE(isUp());
    tap(centreOf(m_popup->getPanel()) + Vec2(0.f, 150.f)); // on the panel, off the button
    stepSeconds(0.5f);
    EXPECT_TRUE(isUp());
    EXPECT_EQ(m_gets, 0);
    tap(Vec2(60.f, 60.f));
    stepSeconds(0.5f);
    EXPECT_FALSE(isUp());
}

TEST_F(GiftPopupTest, TheButtonAnswersOnePress) {
    stepSeconds(0.5f);
    tap(centreOf(m_popup->getButton()));
    // A second tap straight after the first must not reach the listener, or the gift would be
    // reported twice.
    tap(centreOf(m_popup->getButton()));
    stepFrames(1);
    EXPECT_EQ(m_gets, 1);
}

} // namespace
