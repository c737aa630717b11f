// Switching scenes: the kinds, the fresh play field per main and game scene, the transitions,
// the 0.1 s guard against a second request, and a factory that yields nothing.

#include "app/SceneManager.h"
#include "app/BaseScene.h"
#include "engine/scene/Transition.h"
#include "framework/ZFDirector.h"
#include "screen/GameView.h"

#include "support/GameWorldTest.h"

#include <gtest/gtest.h>

namespace {

// Runs the scene manager on the real game configuration, with scenes built here in place of the
// game's own.
class SceneManagerTest : public GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        // The configuration is parsed before GameManager is initialised. If parsing fails, the
        // assertion leaves SetUp early and the test body is not run.
        const std::string config = engine::FileUtils::getInstance()->getStringFromFile(
            std::string(TUK_ASSETS_DIR) + "/plain/config/game_config.json");
        ASSERT_TRUE(GameConfiguration::getInstance()->parse(config));
        GameManager::getInstance()->init();
        engine::Director::getInstance()->setDesignResolutionSize(720.f, 1280.f);
    }

    static SceneManager* scenes() { return SceneManager::getInstance(); }
    // Switches to a plain scene of `type`; the scene made, or null when the switch was refused.
    static BaseScene* switchTo(SceneType type) {
        // Built outside the factory so that its address is known afterwards. On success the
        // returned pointer relies on the scene being held elsewhere; on refusal the scene is
        // dropped with the local references and null is returned.
        engine::RefPtr<BaseScene> scene = BaseScene::create();
        return scenes()->replace(type, [scene] { return scene; }) ? scene.get() : nullptr;
    }
    // Long enough for the guard to let the next request through.
    static void waitOutGuard() { stepFrames(6); }
};

TEST_F(SceneManagerTest, NothingIsShownAtCreation) {
    EXPECT_EQ(SceneManager::getSceneType(), SceneType::NONE);
    EXPECT_EQ(SceneManager::getPreviousSceneType(), SceneType::NONE);
    EXPECT_FALSE(SceneManager::isGameScene());
    EXPECT_EQ(SceneManager::getScene(), nullptr);
    EXPECT_EQ(SceneManager::getGameView(), nullptr);
    EXPECT_FALSE(scenes()->isReplacing());
    // With no scene there is nobody to handle the back key, so it counts as not handled.
    EXPECT_FALSE(scenes()->onBackKeyReleased());
    // The numbers are pinned along with the names, so a new kind can't be put in front of these
    // three.
    EXPECT_EQ(static_cast<int>(SceneType::SPLASH), 1);
    EXPECT_EQ(static_cast<int>(SceneType::MAIN), 2);
    EXPECT_EQ(static_cast<int>(SceneType::GAME), 3);
}

TEST_F(SceneManagerTest, TheFirstSceneIsShownAtOnceWithItsPlayField) {
    BaseScene* scene = switchTo(SceneType::GAME);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(SceneManager::getScene(), scene);
    EXPECT_TRUE(SceneManager::isGameScene());
    GameView* view = SceneManager::getGameView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getParent(), scene);
    // Below the default order of 0, so the play field is drawn behind the scene's other children.
    EXPECT_EQ(view->getLocalZOrder(), -1);
    EXPECT_TRUE(view->isOnGameScene());
    // The manager knows the new scene right away, but the director takes it up with the next
    // frame.
    stepFrames(1);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), scene);
}

TEST_F(SceneManagerTest, ASecondRequestWithinTheGuardIsDropped) {
    BaseScene* first = switchTo(SceneType::MAIN);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(scenes()->isReplacing());
    // 5/60 s is about 0.083 s and less than 0.1 s; the sixth frame below reaches exactly 6/60 =
    // 0.1 s.
    stepFrames(5); // 5/60 s: still guarded
    EXPECT_EQ(switchTo(SceneType::GAME), nullptr);
    // The dropped request must leave no trace, neither in the kind nor in the scene.
    EXPECT_EQ(SceneManager::getSceneType(), SceneType::MAIN);
    EXPECT_EQ(SceneManager::getScene(), first);
    stepFrames(1); // 0.1 s
    EXPECT_FALSE(scenes()->isReplacing());
    EXPECT_NE(switchTo(SceneType::GAME), nullptr);
    // The previous kind is the last one that was really shown; the refused request doesn't count.
    EXPECT_EQ(SceneManager::getPreviousSceneType(), SceneType::MAIN);
}

TEST_F(SceneManagerTest, EachSwitchGetsAFreshViewAndItsTransition) {
    ASSERT_NE(switchTo(SceneType::MAIN), nullptr);
    GameView* mainView = SceneManager::getGameView();
    ASSERT_NE(mainView, nullptr);
    EXPECT_FALSE(mainView->isOnGameScene());
    // Holds the old view past the switch, so that its parent can be read and its address can't be
    // given to the new view, which would spoil the comparison below.
    engine::RefPtr<GameView> keep(mainView);
    waitOutGuard();

    BaseScene* game = switchTo(SceneType::GAME);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(keep->getParent(), nullptr); // the old view left its scene
    EXPECT_NE(SceneManager::getGameView(), mainView);
    stepFrames(1);
    // While a fade runs, the director's running scene is the transition, which carries the new
    // scene inside it; the manager already reports the new scene itself.
    auto* fade = dynamic_cast<engine::TransitionFade*>(engine::Director::getInstance()->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), SceneManager::REPLACE_DURATION_GAME);
    EXPECT_EQ(fade->getInScene(), game);

    waitOutGuard();
    // Together with the guard this makes 26 frames, about 0.43 s, before the next switch is asked
    // for.
    stepFrames(20);
    BaseScene* splash = switchTo(SceneType::SPLASH);
    ASSERT_NE(splash, nullptr);
    // The splash is neither a main nor a game scene, so it must be given no view.
    EXPECT_EQ(splash->getChildrenCount(), 0u); // no play field on the splash
    stepFrames(1);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), SceneManager::getScene()); // at once
}

TEST_F(SceneManagerTest, AFactoryThatYieldsNothingLeavesEverythingAsItWas) {
    BaseScene* shown = switchTo(SceneType::MAIN);
    ASSERT_NE(shown, nullptr);
    waitOutGuard();
    EXPECT_FALSE(scenes()->replace(SceneType::GAME, [] { return engine::RefPtr<BaseScene>(); }));
    // Called without a factory, so the manager has to find one by kind, and NONE has none.
    EXPECT_FALSE(scenes()->replace(SceneType::NONE)); // no scene of that kind
    EXPECT_EQ(SceneManager::getSceneType(), SceneType::MAIN);
    // Still NONE: a failed switch must not move the current kind into the previous one.
    EXPECT_EQ(SceneManager::getPreviousSceneType(), SceneType::NONE);
    EXPECT_EQ(SceneManager::getScene(), shown);
    // The guard starts with a successful switch. If a failed one started it, the request below,
    // made without any waiting, would be dropped.
    EXPECT_FALSE(scenes()->isReplacing());
    EXPECT_NE(switchTo(SceneType::GAME), nullptr); // and the next request goes through
}

TEST_F(SceneManagerTest, ASwitchClearsTheScreenTouchLock) {
    // Set before the switch, as if the old scene had left the screen locked; nobody in the new
    // scene would know to unlock it.
    zanfir::ZFDirector::getInstance()->setScreenTouchLocked(true);
    ASSERT_NE(switchTo(SceneType::MAIN), nullptr);
    EXPECT_FALSE(zanfir::ZFDirector::getInstance()->isScreenTouchLocked());
    // The director is shared, so its state is thrown away here and can't reach the next test.
    zanfir::ZFDirector::destroyInstance();
}

} // namespace
