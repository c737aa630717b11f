// The pause and settings popups: their switches, their buttons, taps outside and on the panel.
#include "support/PopupWorldTest.h"

#include "engine/platform/Settings.h"
#include "framework/ZFAudioEngine.h"
#include "popups/PausePopup.h"
#include "popups/SettingPopup.h"

#include <gtest/gtest.h>

using engine::RefPtr;
using engine::Vec2;

namespace {

// Opens either popup through one helper and collects the tags it reports in m_tags, in order.
// Switches are judged by the audio engine and the stored settings, buttons and outside taps by the
// tags.
class MenuPanelPopupTest : public popup_test::PopupWorldTest {
protected:
    void SetUp() override {
        PopupWorldTest::SetUp();
        startPopupScene();
        zanfir::ZFAudioEngine::getInstance()->init();
    }
    // Takes either popup type, since both offer the same listener call. The result is a raw
    // pointer, valid while the scene holds the popup.
    template <class Popup> Popup* open(RefPtr<Popup> popup) {
        popup->setOnClickMenuListener([this](int tag) { m_tags.push_back(tag); });
        m_scene->addChild(popup, 1010);
        stepSeconds(0.25f);
        // A tap during the entry might be ignored and make a test pass or fail for the wrong
        // reason, so the entry must be over here.
        EXPECT_FALSE(popup->isRunningEnterAction());
        return popup.get();
    }
    static Vec2 centreOf(const engine::Node* node) { return node->convertToWorldSpaceAR(Vec2()); }
    static zanfir::ZFAudioEngine* audio() { return zanfir::ZFAudioEngine::getInstance(); }

    std::vector<int> m_tags;
};

// One pause switch drives both effects and music, while the settings have a switch for each.
// Turning the first off must therefore show as two switches off in the settings.
TEST_F(MenuPanelPopupTest, PauseSoundSwitchMutesBothAndTheSettingsShowIt) {
    PausePopup* pause = open(PausePopup::create());
    EXPECT_EQ(m_menuScene->selected, TopMenuSwitch::kBack);
    ASSERT_TRUE(pause->getSoundSwitch()->isSelected());
    tap(centreOf(pause->getSoundSwitch()));
    EXPECT_FALSE(pause->getSoundSwitch()->isSelected());
    EXPECT_TRUE(audio()->isEffectMute());
    EXPECT_TRUE(audio()->isBGMMute());
    // Switches act directly and are not reported as menu tags.
    EXPECT_TRUE(m_tags.empty());
    pause->dismissWithAction(nullptr);
    stepSeconds(0.25f);
    // Each popup puts back its own menu state: kPause after the pause popup, kSetting after the
    // settings.
    EXPECT_EQ(m_menuScene->selected, TopMenuSwitch::kPause);

    SettingPopup* settings = open(SettingPopup::create());
    EXPECT_FALSE(settings->getEffectSwitch()->isSelected());
    EXPECT_FALSE(settings->getMusicSwitch()->isSelected());
    tap(centreOf(settings->getEffectSwitch())); // effects back on
    EXPECT_FALSE(audio()->isEffectMute());
    EXPECT_TRUE(audio()->isBGMMute());
    settings->dismissWithAction(nullptr);
    stepSeconds(0.25f);
    EXPECT_EQ(m_menuScene->selected, TopMenuSwitch::kSetting);

    // Only one of the two muted: the pause popup's sound still reads on.
    audio()->setEffectMute(true);
    audio()->setBGMMute(false);
    // This popup is created but never shown; the switch must have its state from creation. The
    // sound reads as off only when both effects and music are muted.
    EXPECT_TRUE(PausePopup::create()->getSoundSwitch()->isSelected());
}

TEST_F(MenuPanelPopupTest, PauseReportsHomeAndOutsideTapsButNotTapsOnThePanel) {
    PausePopup* pause = open(PausePopup::create());
    const engine::Sprite* panel = pause->getPanel();
    const engine::Rect box = panel->getBoundingBoxInWorld();
    // 90 left of the middle and 20 above the lower edge, a spot the panel covers and no button
    // does.
    tap(Vec2(box.getMidX() - 90.f, box.getMinY() + 20.f)); // on the panel, between the buttons
    EXPECT_TRUE(m_tags.empty());
    tap(centreOf(pause->getHomeButton()));
    tap(Vec2(360.f, 100.f)); // well below the panel
    // A tap outside is reported as RESUME, and the tags must arrive in the order of the taps.
    EXPECT_EQ(m_tags, (std::vector<int>{PausePopup::HOME, PausePopup::RESUME}));
}

TEST_F(MenuPanelPopupTest, SettingsOutsideTapClosesAndLeaderboardIsReported) {
    SettingPopup* settings = open(SettingPopup::create());
    tap(centreOf(settings->getLeaderboardButton()));
    EXPECT_EQ(m_tags, (std::vector<int>{SettingPopup::LEADERBOARD}));
    EXPECT_EQ(PopupManager::getPopupCount(), 1);
    tap(Vec2(360.f, 60.f));
    stepSeconds(0.25f);
    EXPECT_EQ(PopupManager::getPopupCount(), 0);
    // Unlike the pause popup, the settings close themselves on an outside tap and report nothing,
    // so LEADERBOARD remains the sole tag.
    EXPECT_EQ(m_tags.size(), 1u);
}

// The switches are stored at once and read back after the program restarts.
TEST_F(MenuPanelPopupTest, SwitchesPersistAcrossARestart) {
    SettingPopup* settings = open(SettingPopup::create());
    ASSERT_TRUE(settings->getVibrationSwitch()->isSelected()); // default on
    // Vibration and music go off while effects stay on, so the restart must bring back a mix and
    // not one value for all three.
    tap(centreOf(settings->getVibrationSwitch()));
    tap(centreOf(settings->getMusicSwitch()));
    // The default passed here is true, so false can come only from the stored value.
    EXPECT_FALSE(engine::Settings::getInstance()->getBool("VIBRATE", true));

    // The scenes are released before the singletons they were built with are destroyed. The
    // settings pointer from before the restart must not be used beyond this point.
    m_scene = nullptr;
    m_menuScene = nullptr;
    AppDelegate::destroySingletons(); // the stored settings are read again from the file
    PopupManager::destroyInstance();
    // The same writable folder is set again before anything reads the settings, so the file
    // written before the restart is the one found.
    engine::FileUtils::getInstance()->setWritablePath(m_dir + "/data");
    engine::FileUtils::getInstance()->setAssetsRoot(TUK_ASSETS_DIR);
    zanfir::ZFDirector::init();
    startPopupScene();
    audio()->init();
    EXPECT_FALSE(engine::Settings::getInstance()->getBool("VIBRATE", true));
    RefPtr<SettingPopup> again = SettingPopup::create();
    EXPECT_FALSE(again->getVibrationSwitch()->isSelected());
    EXPECT_FALSE(again->getMusicSwitch()->isSelected());
    EXPECT_TRUE(again->getEffectSwitch()->isSelected());
    // The pause popup has its own vibration switch, and it must follow the same stored value.
    EXPECT_FALSE(PausePopup::create()->getVibrationSwitch()->isSelected());
}

} // namespace
