// Pictures of the end-of-run popups over a real play field, rendered headless from the frame's
// draw list: continue, pause, settings, game over, new record (with the name board up) and
// ranking. They go to a temporary folder, or to the folder named by TUK_SCREENSHOT_DIR (how
// docs/screenshots is made:
// TUK_SCREENSHOT_DIR=docs/screenshots build/dev/tests/tuk_tests_scenario --gtest_filter='EndOfRun*').

#include "GameViewScenarioSupport.h"

#include "app/PopupManager.h"
#include "engine/backends/sdl/SdlScreenshot.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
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

// A popup's big panel at rest hides the play field under it: the field draws its children only
// around the panel (the background in bands), and the picture is the same as with the whole
// field drawn. While the panel slides in, and once the popup is gone, the field is whole.
TEST_F(EndOfRunScreenshots, ThePlayFieldIsNotDrawnUnderAPanelAtRest) {
    startRun();
    RankingManager::init();
    auto backgroundCommands = [] {
        engine::Director* director = engine::Director::getInstance();
        director->render();
        int commands = 0;
        for (const engine::DrawCommand& cmd : director->getDrawList().commands()) {
            commands += cmd.texture && cmd.texture->getName() == GameView::kBackgroundFile ? 1 : 0;
        }
        return commands;
    };
    auto pixels = [] {
        engine::Director* director = engine::Director::getInstance();
        director->render();
        engine::SdlScreenshot shot(360, 640);
        EXPECT_TRUE(shot.render(director->getDrawList(), director->getDesignSize()));
        return shot.getPixels();
    };
    EXPECT_EQ(backgroundCommands(), 1);
    engine::RefPtr<GameOverPopup> popup = GameOverPopup::create(820);
    ASSERT_TRUE(popup);
    run()->addChild(popup, 1010);
    stepFrames(2);
    ASSERT_TRUE(popup->isRunningEnterAction());
    EXPECT_EQ(backgroundCommands(), 1) << "sliding in: drawn whole";
    stepFrames(framesFor(1.5f));
    ASSERT_FALSE(popup->isRunningEnterAction());
    EXPECT_GT(backgroundCommands(), 1) << "at rest: in bands around the panel";
    const std::vector<std::uint8_t> cut = pixels();
    // The same moment with the whole field under the panel.
    view()->clearCover(popup.get());
    EXPECT_EQ(backgroundCommands(), 1);
    EXPECT_TRUE(cut == pixels()) << "the field shows where the panel should hide it";

    popup->removeFromParent();
    run()->addChild(popup, 1010);
    stepFrames(framesFor(1.5f));
    EXPECT_GT(backgroundCommands(), 1) << "shown again";
    popup->removeFromParent();
    stepFrames(1);
    EXPECT_EQ(backgroundCommands(), 1) << "the popup gone: drawn whole";
}

} // namespace
