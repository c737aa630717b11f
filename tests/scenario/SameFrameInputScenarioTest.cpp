// Several inputs in one frame, as a player with two thumbs (or a random-input run) gives them,
// or as input queued in the background arrives on the way back: fingers lifting off two
// buttons, or twice off one, a key with a tap. Whatever they do, every registered popup is on
// the scene, the screen takes touches again once the popups have settled, and a scene that is
// being replaced still has what it works with.

#include "GameFlowScenarioSupport.h"

#include "framework/ZFDirector.h"

using namespace flow;

namespace {

// One finger down on each of `nodes` (the same node may come twice), then all lifted in one frame.
void pressTogether(const std::vector<const engine::Node*>& nodes) {
    engine::Director* director = engine::Director::getInstance();
    std::vector<engine::Vec2> places;
    for (const engine::Node* node : nodes) {
        ASSERT_NE(node, nullptr);
        const engine::Size size = node->getContentSize();
        places.push_back(node->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f)));
    }
    using Kind = engine::InputEvent::Kind;
    for (std::size_t f = 0; f < places.size(); ++f) {
        director->queueInput(
            engine::InputEvent::touch(Kind::TouchBegan, 20 + static_cast<int>(f), places[f]));
    }
    director->stepFrame();
    for (std::size_t f = 0; f < places.size(); ++f) {
        director->queueInput(
            engine::InputEvent::touch(Kind::TouchEnded, 20 + static_cast<int>(f), places[f]));
    }
    director->stepFrame();
}

bool touchLocked() {
    return zanfir::ZFDirector::getInstance()->isScreenTouchLocked();
}

// Registered popups that are on no scene: a player can neither see nor close them, yet they
// count as the front popup.
int popupsOffStage() {
    int count = 0;
    for (const auto& popup : PopupManager::getInstance()->getPopups()) {
        count += popup->getParent() ? 0 : 1;
    }
    return count;
}

} // namespace

TEST_F(GameFlow, TwoFingersOnTheBackButtonOfTheRankingCloseItOnce) {
    launch();
    ASSERT_TRUE(waitFor(SceneType::MAIN));
    stepFrames(framesFor(1.f));
    press(menu()->getBottomMenu()->getButton(BottomMenu::RANKING));
    stepFrames(framesFor(1.f));
    ASSERT_NE(PopupManager::getPopup(PopupType::RANKING), nullptr);
    ASSERT_EQ(menu()->getSelectedRightMenu(), TopMenu::BACK);

    const engine::Node* back = menu()->getTopMenu()->getButton(TopMenu::BACK);
    pressTogether({back, back});
    stepFrames(framesFor(2.f));
    EXPECT_EQ(PopupManager::getPopup(PopupType::RANKING), nullptr) << PopupManager::getPopupInfo();
    EXPECT_FALSE(touchLocked()) << "the screen takes touches again";
    EXPECT_EQ(menu()->getSelectedRightMenu(), TopMenu::SETTING);
}

// The title (credits) and a bottom button in one frame: the credits come in, and the ranking or
// the shop does not start a cross from a popup that is still coming in (the credits have no way
// out but a tap, so the cross would never bring its popup onto the scene).
TEST_F(GameFlow, TheTitleAndAMenuButtonInOneFrameLeaveNoPopupOffTheScene) {
    for (const BottomMenu::Tag tag : {BottomMenu::RANKING, BottomMenu::SHOP}) {
        SCOPED_TRACE(tag);
        launch();
        ASSERT_TRUE(waitFor(SceneType::MAIN));
        stepFrames(framesFor(1.f));
        auto* title = sceneAs<MainScene>()->getTitleLayer()->getChildByTag(MainScene::kTitleTag);
        pressTogether({title, menu()->getBottomMenu()->getButton(tag)});
        stepFrames(framesFor(1.f));
        EXPECT_EQ(popupsOffStage(), 0) << PopupManager::getPopupInfo();

        // The credits go at a tap; then the back button (if shown) closes what is in front.
        press(title);
        stepFrames(framesFor(1.f));
        if (menu()->getSelectedRightMenu() == TopMenu::BACK) {
            press(menu()->getTopMenu()->getButton(TopMenu::BACK));
            stepFrames(framesFor(2.f));
        }
        EXPECT_EQ(popupsOffStage(), 0) << PopupManager::getPopupInfo();
        EXPECT_FALSE(touchLocked()) << "the screen takes touches again";
        m_app.reset();
    }
}

// START on the game-over screen and a key in the same frame: the tap switches to the next run
// (a fresh play field replaces this scene's), and the key still reaches the leaving scene,
// which must not work on a play field that is gone. (Under the address sanitizer a freed play
// field is reported here.)
TEST_F(GameFlow, StartAndAKeyInOneFrameLeaveTheLeavingSceneItsPlayField) {
    launch();
    startRunFromTitle();
    press(losingButton());
    stepFrames(framesFor(4.f));
    ASSERT_TRUE(game()->isGameOver());
    ASSERT_NE(startButton(), nullptr);
    const engine::RefPtr<GameScene> leaving(sceneAs<GameScene>());
    const engine::Size size = startButton()->getContentSize();
    const engine::Vec2 at =
        startButton()->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f));
    engine::Director* director = engine::Director::getInstance();
    using Kind = engine::InputEvent::Kind;
    director->queueInput(engine::InputEvent::touch(Kind::TouchBegan, 7, at));
    director->queueInput(engine::InputEvent::touch(Kind::TouchEnded, 7, at));
    director->queueInput(engine::InputEvent::keyEvent(true, engine::KeyCode::Enter));
    director->queueInput(engine::InputEvent::keyEvent(false, engine::KeyCode::Enter));
    stepFrames(1);
    ASSERT_NE(sceneAs<GameScene>(), leaving.get()) << "the next run is on its way";
    ASSERT_NE(leaving->getGameView(), nullptr);
    EXPECT_NE(leaving->getGameView(), view());
    EXPECT_NE(leaving->getGameView()->getButtonLayer(), nullptr);
    ASSERT_TRUE(waitFor(SceneType::GAME, 2.f));
    EXPECT_FALSE(game()->isGameOver());
}
