// The review prompt in the game from launch: the title screen's real common menu switches to
// BACK while the prompt is open, the back key closes it through that menu, and the go button
// opens the store page once and for all.

#include "GameFlowScenarioSupport.h"

#include "engine/platform/Device.h"
#include "engine/platform/RecordingDeviceBackend.h"
#include "player/User.h"
#include "plugins/ReviewHelper.h"
#include "popups/ReviewPopup.h"

using namespace flow;

namespace {

class ReviewPromptFlow : public GameFlow {
protected:
    static ReviewPopup* prompt() { return static_cast<ReviewPopup*>(PopupManager::getPopup(PopupType::REVIEW)); }
    static void pressBack() {
        engine::Director::getInstance()->queueInput([](engine::EventDispatcher& d) {
            d.keyPressed(engine::KeyCode::Back);
            d.keyReleased(engine::KeyCode::Back);
        });
        stepFrames(1);
    }
};

TEST_F(ReviewPromptFlow, TheBackKeyClosesItThroughTheMenuAndGoOpensTheStoreOnce) {
    launch();
    ASSERT_TRUE(waitFor(SceneType::MAIN));
    stepFrames(framesFor(1.f)); // the menus are in
    zanfir::ReviewHelper::getInstance()->setFirstLockedDay(0); // the timing itself is the plugins' to test

    ASSERT_TRUE(User::getInstance()->checkReview(0.f));
    ASSERT_NE(prompt(), nullptr);
    EXPECT_EQ(prompt()->getParent(), SceneManager::getScene());
    stepFrames(framesFor(0.3f));
    EXPECT_EQ(menu()->getTopMenu()->getSelectedRightMenu(), TopMenu::BACK);

    pressBack();
    EXPECT_TRUE(prompt()->isRunningExitAction());
    stepFrames(framesFor(0.3f));
    EXPECT_EQ(prompt(), nullptr);
    EXPECT_EQ(menu()->getTopMenu()->getSelectedRightMenu(), TopMenu::SETTING);
    pressBack(); // no popup: the title's own back key opens the exit riddle
    EXPECT_TRUE(PopupManager::exists(PopupType::EXIT_APP));
    PopupManager::getPopup(PopupType::EXIT_APP)->dismiss();

    zanfir::ReviewHelper::getInstance()->setLockedDay(0);
    ASSERT_TRUE(User::getInstance()->checkReview(0.f));
    stepFrames(framesFor(0.3f));
    press(prompt()->getGoButton());
    ASSERT_NE(engine::Device::getRecorder(), nullptr);
    EXPECT_EQ(engine::Device::getRecorder()->getOpenedURLs().size(), 1u);
    stepFrames(framesFor(0.3f));
    EXPECT_EQ(prompt(), nullptr);
    EXPECT_FALSE(User::getInstance()->checkReview(0.f));
}

} // namespace
