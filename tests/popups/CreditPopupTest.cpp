/*
 * Checks which members the credits popup lists, in what order, and how it enters and closes. The
 * first test compares the fixed list from getMembers with the order each new popup shows; the
 * second steps frames through the fade and then sends input. Both start the popup scene before
 * creating a popup.
 */
#include "support/PopupWorldTest.h"

#include "engine/platform/Random.h"
#include "popups/CreditPopup.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using engine::RefPtr;
using engine::Vec2;

namespace {

using CreditPopupTest = popup_test::PopupWorldTest;

std::vector<std::string> roles(const std::vector<CreditPopup::Member>& members) {
    std::vector<std::string> out;
    for (const CreditPopup::Member& m : members) {
        out.push_back(m.role);
    }
    return out;
}

TEST_F(CreditPopupTest, FourRolesInANewOrderEachTime) {
    EXPECT_EQ(roles(CreditPopup::getMembers()),
              (std::vector<std::string>{"PROGRAMMING", "DESIGN", "ART", "SOUND"}));
    std::set<std::string> names;
    for (const CreditPopup::Member& m : CreditPopup::getMembers()) {
        names.insert(m.name);
        EXPECT_EQ(m.picture.rfind("TUK_icon_character_", 0), 0u);
    }
    EXPECT_EQ(names.size(), 4u);

    startPopupScene();
    // Twelve popups must give at least three different orders. Four roles have 24 orders, so an
    // even shuffle will hardly ever give fewer, while a fixed order would leave one entry in the
    // set.
    std::set<std::vector<std::string>> orders;
    for (int i = 0; i < 12; ++i) {
        RefPtr<CreditPopup> credits = CreditPopup::create();
        std::vector<std::string> shown = roles(credits->getShownMembers());
        // Sorting a copy shows that no role is lost or doubled, while shown keeps its order for
        // the set.
        std::vector<std::string> sorted = shown;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<std::string>{"ART", "DESIGN", "PROGRAMMING", "SOUND"}));
        orders.insert(shown);
        // The popup never joins the scene, so no tap or key closes it; it is taken out of the
        // manager by hand before the next one is made.
        PopupManager::getInstance()->removePopup(credits);
    }
    EXPECT_GE(orders.size(), 3u);
}

TEST_F(CreditPopupTest, FadesInThenAnyTapClosesAtOnceAndTheBackKeyDoesNot) {
    startPopupScene();
    RefPtr<CreditPopup> credits = CreditPopup::create();
    m_scene->addChild(credits, CreditPopup::kZOrder);
    EXPECT_EQ(credits->getOpacity(), 0);
    // At 60 frames a second the 0.3 s fade takes 18 frames, so frame 17 must still be inside it.
    stepFrames(17);
    EXPECT_TRUE(credits->isRunningEnterAction());
    stepFrames(1); // 0.3 s
    EXPECT_EQ(credits->getOpacity(), 255);
    EXPECT_FALSE(credits->isRunningEnterAction());
    EXPECT_EQ(m_menuScene->selected, TopMenuSwitch::kSetting); // the credits leave the menu alone

    pressBackKey();
    EXPECT_EQ(PopupManager::getPopupCount(), 1);

    tap(Vec2(360.f, 1017.f)); // on the first picture
    EXPECT_EQ(credits->getParent(), nullptr);
    EXPECT_EQ(PopupManager::getPopupCount(), 0);
}

} // namespace
