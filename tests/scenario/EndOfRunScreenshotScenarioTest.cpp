// Pictures of the end-of-run popups over a real play field, rendered headless from the frame's
// draw list: continue, pause, settings, game over, new record (with the name board up) and
// ranking. They go to a temporary folder, or to the folder named by TUK_SCREENSHOT_DIR (how
// docs/screenshots is made:
// TUK_SCREENSHOT_DIR=docs/screenshots build/dev/tests/tuk_tests_scenario --gtest_filter='EndOfRun*').

#include "GameViewScenarioSupport.h"

#include "app/PopupManager.h"
#include "engine/backends/sdl/SdlScreenshot.h"
#include "player/RankingManager.h"
#include "popups/ContinuePopup.h"
#include "popups/GameOverPopup.h"
#include "popups/NewRecordPopup.h"
#include "popups/PausePopup.h"
#include "popups/RankingPopup.h"
#include "popups/SettingPopup.h"

using namespace scenario;

namespace {

class EndOfRunScreenshots : public RunScenario {
protected:
    void SetUp() override {
        RunScenario::SetUp();
        const char* dir = std::getenv("TUK_SCREENSHOT_DIR");
        m_out = dir && *dir ? std::string(dir) : m_dir + "/shots";
        std::filesystem::create_directories(m_out);
    }

    void shoot(const std::string& name) {
        engine::Director* director = engine::Director::getInstance();
        director->render();
        engine::SdlScreenshot shot(360, 640);
        ASSERT_TRUE(shot.isValid());
        EXPECT_TRUE(shot.render(director->getDrawList(), director->getDesignSize()));
        EXPECT_TRUE(shot.savePng(m_out + "/" + name + ".png")) << name;
    }
    // Adds the popup to the running scene, waits `seconds`, shoots, and takes it away again.
    void show(const engine::RefPtr<BasePopup>& popup, float seconds, const std::string& name) {
        ASSERT_TRUE(popup);
        run()->addChild(popup, 1010);
        stepFrames(framesFor(seconds));
        shoot(name);
        popup->removeFromParent();
        stepFrames(1);
    }

    std::string m_out;
};

TEST_F(EndOfRunScreenshots, EveryPopupOfTheEndOfARun) {
    startRun();
    RankingManager::init();
    for (int i = 0; i < 6; ++i) {
        pressToWin();
        stepFrames(8);
    }
    stepFrames(framesFor(0.6f));
    show(ContinuePopup::create(), 1.2f, "popup_continue");
    engine::RefPtr<PausePopup> pause = PausePopup::create();
    pause->setOnClickMenuListener([](int) {});
    show(pause, 0.5f, "popup_pause");
    engine::RefPtr<SettingPopup> settings = SettingPopup::create();
    settings->setOnClickMenuListener([](int) {});
    show(settings, 0.5f, "popup_settings");
    RankingManager::setNewRecord(820, "K9A", false); // this run's record in the top three
    show(GameOverPopup::create(820), 1.5f, "popup_game_over");
    show(NewRecordPopup::create(RankingManager::getNewRanking(430), 430), 4.f, "popup_new_record");
    show(RankingPopup::create(), 0.6f, "popup_ranking");
    EXPECT_EQ(PopupManager::getPopupCount(), 0);
}

} // namespace
