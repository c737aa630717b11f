/*
 * Plays the exit alert, which shows a rock, scissors or paper icon and two signs to answer it: the
 * winning sign asks to quit, the losing one closes the popup. Pictures and sides are checked on
 * popups created and removed without entering the scene, with the random generator seeded first.
 * The behaviour tests go through openAlert, which waits out the entry and counts quit requests in
 * m_quits.
 */
#include "support/PopupWorldTest.h"

#include "engine/platform/Random.h"
#include "engine/render/TextureCache.h"
#include "framework/ZFAudioEngine.h"
#include "popups/ExitAlertPopup.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using engine::RefPtr;
using engine::Vec2;

namespace {

class ExitAlertPopupTest : public popup_test::PopupWorldTest {
protected:
    // Returns a raw pointer after its own RefPtr has gone, so the alert is usable only while the
    // scene still holds it. Tests must not touch it once the popup has closed.
    ExitAlertPopup* openAlert() {
        RefPtr<ExitAlertPopup> alert = ExitAlertPopup::create();
        alert->setOnExitAppListener([this] { ++m_quits; });
        m_scene->addChild(alert, ExitAlertPopup::kZOrder);
        // Covers the 0.25 s entry, so that taps in the tests meet a popup that has arrived.
        stepSeconds(0.25f);
        return alert.get();
    }
    static Vec2 worldCentre(const engine::Node* node) { return node->convertToWorldSpaceAR(Vec2()); }
    // Takes the number of ids the audio engine holds for the click file as the number of clicks
    // played.
    static std::size_t clickSounds() {
        return zanfir::ZFAudioEngine::getInstance()->getAudioId("sounds/btn_click.mp3").size();
    }

    int m_quits = 0;
};

TEST_F(ExitAlertPopupTest, TheSignThatBeatsTheIconQuitsAndTheOneThatLosesCloses) {
    struct Case {
        TUKType icon;
        const char* quit;
        const char* close;
    };
    // Each row pairs an icon with the sign that beats it and the sign that loses to it. For ROCK,
    // paper quits and scissors closes.
    const Case cases[] = {
        {ROCK, "images/game/TUK_btn_paper_quit.png", "images/game/TUK_btn_scissors_quit.png"},
        {SCISSORS, "images/game/TUK_btn_rock_quit.png", "images/game/TUK_btn_paper_quit.png"},
        {PAPER, "images/game/TUK_btn_scissors_quit.png", "images/game/TUK_btn_rock_quit.png"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(ExitAlertPopup::quitPicture(c.icon), c.quit);
        EXPECT_STREQ(ExitAlertPopup::closePicture(c.icon), c.close);
    }

    // The popups themselves show those pictures for the icon they drew.
    startPopupScene();
    std::set<int> icons;
    // Tries seeds from 1 until the three icons have turned up. The limit of 50 makes an icon that
    // never appears fail at the size check below instead of looping forever.
    for (std::uint64_t seed = 1; icons.size() < 3 && seed < 50; ++seed) {
        engine::Random::getInstance()->seed(seed);
        RefPtr<ExitAlertPopup> alert = ExitAlertPopup::create();
        icons.insert(alert->getIconType());
        EXPECT_EQ(alert->getQuitButton()->getConfig().image,
                  ExitAlertPopup::quitPicture(alert->getIconType()));
        // The quit picture is read from the button's config, but the close picture is a sprite
        // that must be the button's first child. The assert stops the test before a failed cast is
        // dereferenced.
        auto* sign = dynamic_cast<engine::Sprite*>(alert->getCloseButton()->getChildren().at(0).get());
        ASSERT_NE(sign, nullptr);
        // Asking the cache for the same path gives the texture to compare with, so a match means
        // the sign was made from that picture.
        EXPECT_EQ(sign->getTexture(), engine::TextureCache::getInstance()->addImage(
                                          ExitAlertPopup::closePicture(alert->getIconType())));
        EXPECT_EQ(alert->getCloseButton()->getContentSize(), sign->getContentSize());
        PopupManager::getInstance()->removePopup(alert);
    }
    EXPECT_EQ(icons.size(), 3u);
}

TEST_F(ExitAlertPopupTest, QuitSideIsRandomAndFixedBySeed) {
    startPopupScene();
    // Reseeds before counting, so the result depends on the seed and the number of openings and
    // not on draws made earlier.
    auto leftCount = [this](std::uint64_t seed, int openings) {
        engine::Random::getInstance()->seed(seed);
        int left = 0;
        for (int i = 0; i < openings; ++i) {
            RefPtr<ExitAlertPopup> alert = ExitAlertPopup::create();
            const float quitX = alert->getQuitButton()->getPositionX();
            const float closeX = alert->getCloseButton()->getPositionX();
            // The buttons may swap sides but stay 256 apart, so neither order changes the layout.
            EXPECT_FLOAT_EQ(std::abs(quitX - closeX), 256.f);
            left += quitX < closeX ? 1 : 0;
            PopupManager::getInstance()->removePopup(alert);
        }
        return left;
    };
    const int left = leftCount(7, 400);
    // With even odds, 400 openings put quit on the left about 200 times with a standard deviation
    // of 10, so the bounds lie four deviations out on both sides.
    EXPECT_GT(left, 160);
    EXPECT_LT(left, 240);
    EXPECT_EQ(leftCount(7, 400), left);
}

TEST_F(ExitAlertPopupTest, QuitButtonPulsesAndCallsTheExitListener) {
    startPopupScene();
    ExitAlertPopup* alert = openAlert();
    zanfir::ZFButton* quit = alert->getQuitButton();
    // Without a press zoom, the scales measured below come from the pulse alone.
    EXPECT_FLOAT_EQ(quit->getZoomScale(), 0.f);
    EXPECT_NEAR(quit->getScale(), 1.05f, 1e-3f); // half way up the pulse after the 0.25 s entry
    stepSeconds(0.25f);
    // The pulse climbs from 1.0 to 1.1 in 0.5 s: 1.05 after the entry's 0.25 s, and the peak after
    // another 0.25 s.
    EXPECT_NEAR(quit->getScale(), 1.1f, 1e-3f);

    tap(worldCentre(quit));
    EXPECT_EQ(m_quits, 1);
    EXPECT_EQ(clickSounds(), 1u);
    EXPECT_EQ(PopupManager::getPopupCount(), 1); // the app ends through the listener, not the popup

    // With no listener the button still clicks, but nothing is counted: sounds go from 1 to 2
    // while m_quits stays at 1.
    alert->setOnExitAppListener(nullptr);
    tap(worldCentre(quit));
    EXPECT_EQ(m_quits, 1);
    EXPECT_EQ(clickSounds(), 2u);
}

TEST_F(ExitAlertPopupTest, LosingSignOutsideTapAndBackKeyCloseItAndThePanelDoesNot) {
    enum class Way { LosingSign, Outside, BackKey };
    // Each way of closing gets a fresh scene and alert. m_quits is not reset between them, so a
    // quit in one pass would also fail the later ones.
    for (Way way : {Way::LosingSign, Way::Outside, Way::BackKey}) {
        SCOPED_TRACE(static_cast<int>(way));
        startPopupScene();
        ExitAlertPopup* alert = openAlert();
        EXPECT_EQ(m_menuScene->selected, TopMenuSwitch::kBack);

        // Between the two buttons, on the panel: nothing.
        const Vec2 panelCentre = worldCentre(alert->getPanel());
        tap(Vec2(panelCentre.x, panelCentre.y - 172.f));
        // Waits longer than the 0.25 s exit, so a close wrongly started by the panel tap would
        // have finished and been seen. The assert then protects the uses of alert that follow.
        stepSeconds(0.3f);
        ASSERT_EQ(PopupManager::getPopupCount(), 1);

        switch (way) {
        case Way::LosingSign:
            tap(worldCentre(alert->getCloseButton()));
            break;
        case Way::Outside:
            tap(Vec2(20.f, 20.f));
            break;
        case Way::BackKey:
            pressBackKey();
            break;
        }
        // Read before time moves on, because after the exit the popup has left the scene and alert
        // may no longer be valid.
        EXPECT_TRUE(alert->isRunningExitAction());
        stepSeconds(0.25f);
        EXPECT_EQ(PopupManager::getPopupCount(), 0);
        EXPECT_EQ(m_quits, 0);
        EXPECT_EQ(m_menuScene->selected, TopMenuSwitch::kSetting);
        EXPECT_FALSE(screenLocked());
    }
}

} // namespace
