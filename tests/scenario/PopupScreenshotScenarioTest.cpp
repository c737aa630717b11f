// The small popups in the program: each is opened from the developer test scene's popup row as
// a person would (a tap on its button), and pictures of each over the play field are rendered
// headless. The pictures go to a temporary folder, or to the folder named by TUK_SCREENSHOT_DIR
// (how docs/screenshots is made:
// TUK_SCREENSHOT_DIR=docs/screenshots build/dev/tests/tuk_tests_scenario --gtest_filter='Popup*').

#include "GameViewScenarioSupport.h"

#include "app/PopupManager.h"
#include "app/dev/DevPopupPanel.h"
#include "ScreenshotSupport.h"
#include "engine/backends/sdl/SdlScreenshot.h"
#include "popups/CommonLoadingBar.h"
#include "popups/CreditPopup.h"
#include "popups/ExitAlertPopup.h"
#include "popups/ReviewPopup.h"

using namespace scenario;
using engine::Vec2;

namespace {

// The dev row's buttons, left to right, at the top of the screen.
const Vec2 kExitButton(90.f, 1156.f);
const Vec2 kReviewButton(270.f, 1156.f);
const Vec2 kCreditsButton(450.f, 1156.f);
const Vec2 kLoadingButton(630.f, 1156.f);

class PopupScreens : public RunScenario {
protected:
    void SetUp() override {
        RunScenario::SetUp();
        m_out = shots::outputDir(m_dir + "/shots");
    }

    void launchDevScene() {
        AppDelegate::Launch launch;
        launch.start = AppDelegate::Launch::Start::DevScene;
        launch.assetKey = host::assetKey();
        m_app = std::make_unique<AppDelegate>(launch);
        engine::Director::getInstance()->setFrameSize(engine::Size(720.f, 1280.f));
        ASSERT_TRUE(m_app->applicationDidFinishLaunching());
        stepFrames(2);
    }

    void shoot(const std::string& name) { (void)shots::shoot(m_out, name); }

    static bool open(PopupType type) { return PopupManager::exists(type); }
    static void waitSeconds(float seconds) { stepFrames(framesFor(seconds)); }

    std::string m_out;
};

TEST_F(PopupScreens, EachSmallPopupOpensFromTheDeveloperScene) {
    launchDevScene();

    tap(kExitButton);
    ASSERT_TRUE(open(PopupType::EXIT_APP));
    waitSeconds(0.3f);
    tap(Vec2(30.f, 30.f)); // outside the panel: the riddle closes and the program goes on
    waitSeconds(0.3f);
    EXPECT_FALSE(open(PopupType::EXIT_APP));
    EXPECT_FALSE(engine::Director::getInstance()->isEndRequested());

    tap(kReviewButton);
    ASSERT_TRUE(open(PopupType::REVIEW));
    waitSeconds(0.3f);
    auto* review = static_cast<ReviewPopup*>(PopupManager::getPopup(PopupType::REVIEW));
    tap(review->getGoButton()->convertToWorldSpaceAR(Vec2()));
    waitSeconds(0.3f);
    EXPECT_FALSE(open(PopupType::REVIEW));

    tap(kCreditsButton);
    ASSERT_TRUE(open(PopupType::CREDIT));
    waitSeconds(0.35f);
    tap(Vec2(360.f, 640.f));
    EXPECT_FALSE(open(PopupType::CREDIT));

    tap(kLoadingButton);
    ASSERT_TRUE(open(PopupType::LOADING_BAR));
    waitSeconds(DevPopupPanel::kLoadingShownFor);
    EXPECT_FALSE(open(PopupType::LOADING_BAR));

    // The riddle's quit button ends the program.
    tap(kExitButton);
    waitSeconds(0.3f);
    auto* alert = static_cast<ExitAlertPopup*>(PopupManager::getPopup(PopupType::EXIT_APP));
    ASSERT_NE(alert, nullptr);
    tap(alert->getQuitButton()->convertToWorldSpaceAR(Vec2()));
    EXPECT_TRUE(engine::Director::getInstance()->isEndRequested());
}

TEST_F(PopupScreens, PicturesOfEachOverThePlayField) {
    startRun();
    DevPopupPanel::openExitAlert();
    waitSeconds(0.3f);
    shoot("popup_exit_riddle");

    DevPopupPanel::openReview();
    waitSeconds(0.3f);
    shoot("popup_review");
    PopupManager::getFrontPopup()->dismiss();

    DevPopupPanel::openCredits();
    waitSeconds(0.35f);
    shoot("popup_credits");
    PopupManager::getFrontPopup()->dismiss();

    DevPopupPanel::openLoadingBar();
    waitSeconds(0.75f); // two dots
    shoot("popup_loading_bar");
    EXPECT_EQ(static_cast<CommonLoadingBar*>(PopupManager::getFrontPopup())->getLabel()->getString(),
              "CONNECT.");
}

} // namespace
