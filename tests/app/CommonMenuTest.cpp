// The common menu of the title and game screens: the right-hand button's swap, the slides of
// both menus with their touch blockers, and what a click does when the scene leaves it to the
// menu (dismiss the front popup, start a run, open the ranking over the popup in front).

#include "app/CommonMenu.h"
#include "app/BaseScene.h"
#include "app/PopupManager.h"
#include "app/SceneManager.h"
#include "app/TopMenuSwitch.h"

#include "support/PopupWorldTest.h"

#include <gtest/gtest.h>

namespace {

using engine::RefPtr;
using engine::Vec2;
using popup_test::TestPopup;

class CommonMenuTest : public popup_test::PopupWorldTest {
protected:
    // A running scene with the common menu, known to the scene manager.
    CommonMenu* startMenuScene() {
        engine::Director* director = engine::Director::getInstance();
        director->setDesignResolutionSize(720.f, 1280.f);
        director->setFrameSize(engine::Size(720.f, 1280.f));
        RefPtr<BaseScene> scene = BaseScene::create();
        scene->initCommonMenu();
        m_scene = scene;
        EXPECT_TRUE(SceneManager::getInstance()->replace(SceneType::NONE, [scene] { return scene; }));
        stepSeconds(SceneManager::kReplacingGuardDuration);
        stepFrames(1);
        return scene->getCommonMenu();
    }
    static bool shown(TopMenu* top, TopMenu::Tag tag) { return top->getButton(tag)->isVisible(); }
};

TEST_F(CommonMenuTest, TheRightHandButtonSlidesOutAndTheNewOneIn) {
    CommonMenu* menu = startMenuScene();
    ASSERT_NE(menu, nullptr);
    TopMenu* top = menu->getTopMenu();
    EXPECT_EQ(top->getParent(), m_scene.get());
    EXPECT_EQ(top->getLocalZOrder(), BaseScene::kTopMenuZOrder);
    EXPECT_EQ(menu->getBottomMenu()->getLocalZOrder(), BaseScene::kBottomMenuZOrder);
    EXPECT_EQ(TopMenuSwitch::find(m_scene.get()), menu) << "popups see the real menu";
    EXPECT_EQ(top->getSelectedRightMenu(), TopMenu::SETTING);
    const Vec2 home(720.f - 16.f, 1280.f - 62.f);
    EXPECT_EQ(top->getButton(TopMenu::SETTING)->getPosition(), home);

    top->setRightMenu(TopMenu::BACK, 0.f);
    EXPECT_TRUE(shown(top, TopMenu::BACK));
    EXPECT_FALSE(shown(top, TopMenu::SETTING));

    top->setRightMenu(TopMenu::CLOSE); // 0.25 s: out in 0.125 s, in in 0.125 s
    stepFrames(7);
    EXPECT_TRUE(shown(top, TopMenu::BACK)) << "still on its way out";
    EXPECT_GT(top->getButton(TopMenu::BACK)->getPosition().x, home.x);
    stepFrames(1);
    EXPECT_FALSE(shown(top, TopMenu::BACK));
    EXPECT_TRUE(shown(top, TopMenu::CLOSE));
    EXPECT_GT(top->getButton(TopMenu::CLOSE)->getPosition().x, home.x) << "it comes in from outside";
    stepFrames(9);
    EXPECT_NEAR(top->getButton(TopMenu::CLOSE)->getPosition().x, home.x, 0.01f);
    EXPECT_NEAR(top->getButton(TopMenu::CLOSE)->getPosition().y, home.y, 0.01f);

    top->setRightMenu(TopMenu::CLOSE); // already shown: nothing moves
    EXPECT_EQ(top->getButton(TopMenu::CLOSE)->getNumberOfRunningActions(), 0u);

    // A swap still under way when the next one comes leaves one button on show.
    top->setRightMenu(TopMenu::PAUSE);
    stepFrames(3);
    top->setRightMenu(TopMenu::SETTING, 0.f);
    stepFrames(20);
    int visible = 0;
    for (TopMenu::Tag tag : {TopMenu::SETTING, TopMenu::BACK, TopMenu::CLOSE, TopMenu::PAUSE}) {
        visible += shown(top, tag);
    }
    EXPECT_EQ(visible, 1);
    EXPECT_TRUE(shown(top, TopMenu::SETTING));
}

TEST_F(CommonMenuTest, MenusSlideAwayAndBackWithTouchesBlockedMeanwhile) {
    CommonMenu* menu = startMenuScene();
    TopMenu* top = menu->getTopMenu();
    BottomMenu* bottom = menu->getBottomMenu();
    EXPECT_TRUE(bottom->getButton(BottomMenu::RANKING)->isVisible());
    EXPECT_FALSE(bottom->getButton(BottomMenu::RANKING_WORLD)->isVisible());

    menu->closeMenu();
    EXPECT_TRUE(top->getTouchBlocker()->isVisible());
    EXPECT_TRUE(bottom->getTouchBlocker()->isVisible());
    stepSeconds(BottomMenu::SLIDE_OUT_DURATION);
    stepFrames(1);
    EXPECT_FALSE(top->isVisible());
    EXPECT_FALSE(bottom->isVisible());
    EXPECT_EQ(top->getPosition(), Vec2(TopMenu::kClosedX, 0.f));
    EXPECT_EQ(bottom->getPosition(), Vec2(0.f, BottomMenu::kClosedY));

    menu->openMenu();
    EXPECT_TRUE(bottom->isVisible());
    EXPECT_FALSE(bottom->isTouchEnabled());
    stepSeconds(BottomMenu::SLIDE_IN_DURATION);
    stepFrames(1);
    EXPECT_EQ(bottom->getPosition(), Vec2(0.f, 0.f));
    EXPECT_EQ(top->getPosition(), Vec2(0.f, 0.f));
    EXPECT_TRUE(bottom->isTouchEnabled());
    EXPECT_TRUE(top->isTouchEnabled());

    bottom->openMenu(0.f);
    EXPECT_TRUE(bottom->isTouchEnabled()) << "no slide: open at once";
    bottom->setRankingButton(BottomMenu::RANKING_WORLD);
    EXPECT_FALSE(bottom->getButton(BottomMenu::RANKING)->isVisible());
    EXPECT_TRUE(bottom->getButton(BottomMenu::RANKING_WORLD)->isVisible());
}

TEST_F(CommonMenuTest, WhatTheSceneLeavesTheMenuDoesItself) {
    CommonMenu* menu = startMenuScene();
    std::vector<int> taken;
    menu->setOnClickTopMenuListener([&](TopMenu::Tag tag) {
        taken.push_back(tag);
        return tag == TopMenu::PAUSE;
    });

    // BACK dismisses the popup in front; the scene heard it first.
    RefPtr<TestPopup> front = TestPopup::create(PopupType::GAME_OVER);
    m_scene->addChild(front, PopupManager::kPopupZOrder);
    stepSeconds(0.3f);
    menu->onClickTopMenu(TopMenu::BACK);
    stepSeconds(0.3f);
    EXPECT_EQ(PopupManager::getPopupCount(), 0);
    menu->onClickTopMenu(TopMenu::PAUSE);
    EXPECT_EQ(taken, (std::vector<int>{TopMenu::BACK, TopMenu::PAUSE}));

    // The ranking over a popup in front: that one leaves, the ranking comes in, and leaving the
    // ranking brings it back.
    PopupManager::getInstance()->setPopupFactory(
        PopupType::RANKING, [] { return RefPtr<BasePopup>(TestPopup::create(PopupType::RANKING)); });
    RefPtr<TestPopup> gameOver = TestPopup::create(PopupType::GAME_OVER);
    m_scene->addChild(gameOver, PopupManager::kPopupZOrder);
    stepSeconds(0.3f);
    menu->onClickBottomMenu(BottomMenu::RANKING);
    stepSeconds(0.5f);
    BasePopup* ranking = PopupManager::getPopup(PopupType::RANKING);
    ASSERT_NE(ranking, nullptr);
    EXPECT_EQ(PopupManager::getFrontPopup(), ranking);
    ranking->dismissWithAction(nullptr);
    stepSeconds(0.6f);
    EXPECT_EQ(PopupManager::getPopup(PopupType::RANKING), nullptr);
    EXPECT_EQ(PopupManager::getFrontPopup(), gameOver.get());
    EXPECT_TRUE(gameOver->isVisible());
    gameOver->dismiss();

    // START switches to a run.
    menu->onClickBottomMenu(BottomMenu::START);
    EXPECT_EQ(SceneManager::getInstance()->getSceneType(), SceneType::GAME);
}

} // namespace
