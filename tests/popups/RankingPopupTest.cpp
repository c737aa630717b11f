/*
 * Covers the ranking list's layout and what opening and closing it does to the menu and the music.
 * The layout test only creates the popup; the others show one and step through its slides. A new
 * record popup is used for contrast, since it leaves the menu alone and keeps its music when it
 * closes.
 */
#include "support/PopupWorldTest.h"

#include "framework/ZFAudioEngine.h"
#include "player/RankingManager.h"
#include "popups/NewRecordPopup.h"
#include "popups/RankingPopup.h"

#include <gtest/gtest.h>

using engine::RefPtr;
using engine::Vec2;

namespace {

class RankingPopupTest : public popup_test::PopupWorldTest {
protected:
    void SetUp() override {
        PopupWorldTest::SetUp();
        startPopupScene();
        RankingManager::init();
    }
    static std::string music() { return zanfir::ZFAudioEngine::getInstance()->getBGMFile(); }
};

TEST_F(RankingPopupTest, TenRowsSitInsideTheClippedList) {
    RefPtr<RankingPopup> popup = RankingPopup::create();
    ASSERT_EQ(popup->getRows().size(), 10u);
    const engine::Rect clip = popup->getClipper()->getClippingRegion();
    // Heights are measured from 640, the middle of the 1280-high screen, so the list's window
    // reaches from 280 above it to 330 below.
    EXPECT_FLOAT_EQ(clip.getMaxY() - 640.f, 280.f);
    EXPECT_FLOAT_EQ(clip.getMinY() - 640.f, -330.f);
    EXPECT_FLOAT_EQ(clip.size.width, 436.f);
    for (std::size_t i = 0; i < 10; ++i) {
        const RecordRowView* row = popup->getRows()[i];
        EXPECT_EQ(row->getRecord().ranking, static_cast<int>(i) + 1);
        // Row centres go down in steps of 60, from 243 for the first row to 243 - 540 = -297 for
        // the tenth.
        EXPECT_FLOAT_EQ(row->getPositionY() - 640.f, 243.f - 60.f * static_cast<float>(i));
        const engine::Rect box = row->getBoundingBox();
        // With two opposite corners inside the rectangle, the whole row is inside and nothing is
        // clipped.
        EXPECT_TRUE(clip.containsPoint({box.getMinX(), box.getMinY()}) &&
                    clip.containsPoint({box.getMaxX(), box.getMaxY()}))
            << i;
    }
}

TEST_F(RankingPopupTest, RankingKindSwitchesTheMenuAndTheMusic) {
    // The manager builds the popup by its type, so the factory must be registered before show is
    // called.
    RankingPopup::registerFactory();
    ASSERT_TRUE(PopupManager::getInstance()->show(PopupType::RANKING));
    stepSeconds(RankingPopup::SLIDE_IN_DURATION);
    EXPECT_EQ(m_menuScene->selected, TopMenuSwitch::kBack);
    // The menu's swap takes as long as the slide, so the two end together.
    EXPECT_FLOAT_EQ(m_menuScene->swapDurations.back(), RankingPopup::SLIDE_IN_DURATION);
    EXPECT_EQ(music(), "sounds/bgm_take_your_time.mp3");
    pressBackKey(); // the menu's back button closes it
    stepSeconds(RankingPopup::SLIDE_OUT_DURATION);
    EXPECT_EQ(PopupManager::getPopupCount(), 0);
    EXPECT_EQ(m_menuScene->selected, TopMenuSwitch::kSetting);
    EXPECT_EQ(music(), "sounds/bgm_main.mp3");
}

TEST_F(RankingPopupTest, ClosingANewRecordPopupKeepsItsMusic) {
    RefPtr<NewRecordPopup> popup = NewRecordPopup::create(3, 900);
    m_scene->addChild(popup, 1000);
    stepSeconds(0.5f);
    EXPECT_EQ(m_menuScene->swaps.size(), 0u); // the menu is not its business
    popup->dismissWithAction(nullptr);
    stepSeconds(0.5f);
    EXPECT_EQ(PopupManager::getPopupCount(), 0);
    // Closing the ranking popup brings back the main music; this popup must leave its own tune
    // playing.
    EXPECT_EQ(music(), "sounds/bgm_take_your_time.mp3");
}

} // namespace
