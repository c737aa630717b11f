#pragma once
// The world of the popup tests: a running 720 x 1280 scene that may carry a stand-in of the
// common menu (its top menu's right-hand button and its BACK / CLOSE handling, which closes the
// front popup as the real menu does), the screen touch lock installed, the popup manager and
// the framework singletons ended after each test.

#include "app/PopupManager.h"
#include "app/SceneManager.h"
#include "app/TopMenuSwitch.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/render/FontCache.h"
#include "engine/scene/Scene.h"
#include "framework/ZFDirector.h"
#include "popups/BasePopup.h"
#include "popups/PanelPopup.h"
#include "screen/ScreenTestSupport.h"

#include <vector>

namespace popup_test {

// A scene with a common menu as far as popups see it.
class MenuScene : public BaseScene, public TopMenuSwitch {
public:
    static engine::RefPtr<MenuScene> create() { return engine::createObject<MenuScene>(); }

    bool isTopMenuVisible() const override { return menuVisible; }
    int getSelectedRightMenu() const override { return selected; }
    void setRightMenu(int tag, float duration) override {
        if (tag == selected) {
            return;
        }
        selected = tag;
        swaps.push_back(tag);
        swapDurations.push_back(duration);
    }
    void performClickTopMenu(int tag) override {
        clicks.push_back(tag);
        if (tag == kBack || tag == kClose) {
            if (BasePopup* front = PopupManager::getFrontPopup()) {
                front->dismissWithAction(nullptr);
            }
        }
    }

    bool menuVisible = true;
    int selected = kSetting;
    std::vector<int> swaps;
    std::vector<float> swapDurations;
    std::vector<int> clicks;
};

// A popup with the panel animation and no content of its own, of any kind.
class TestPopup : public PanelPopup {
public:
    explicit TestPopup(PopupType type = PopupType::SHOP) : PanelPopup(type) {}
    static engine::RefPtr<TestPopup> create(PopupType type = PopupType::SHOP) {
        engine::RefPtr<TestPopup> popup(new TestPopup(type));
        return popup->init() ? popup : nullptr;
    }
};

class PopupWorldTest : public screen_test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        zanfir::ZFDirector::init();
    }

    void TearDown() override {
        m_menuScene = nullptr;
        ScreenTest::TearDown(); // the application's shutdown, the popup manager included
    }

    // A running scene, with or without the common menu, known to the scene manager.
    engine::Scene* startPopupScene(bool withMenu = true) {
        engine::Director* director = engine::Director::getInstance();
        director->setDesignResolutionSize(720.f, 1280.f);
        director->setFrameSize(engine::Size(720.f, 1280.f));
        engine::RefPtr<BaseScene> scene;
        if (withMenu) {
            m_menuScene = MenuScene::create();
            scene = m_menuScene;
        } else {
            scene = BaseScene::create();
        }
        m_scene = scene;
        EXPECT_TRUE(SceneManager::getInstance()->replace(SceneType::NONE, [scene] { return scene; }));
        // Past the guard, so a test may switch scenes again at any moment.
        stepSeconds(SceneManager::kReplacingGuardDuration);
        stepFrames(1);
        return m_scene.get();
    }

    // Through the scene manager, as the game switches; waits out the guard of a switch before.
    void switchTo(const engine::RefPtr<BaseScene>& scene) {
        while (SceneManager::getInstance()->isReplacing()) {
            stepFrames(1);
        }
        m_scene = scene;
        (void)SceneManager::getInstance()->replace(SceneType::NONE, [scene] { return scene; });
        stepFrames(1);
    }

    static void pressBackKey() {
        engine::Director::getInstance()->queueInput([](engine::EventDispatcher& d) {
            d.keyPressed(engine::KeyCode::Back);
            d.keyReleased(engine::KeyCode::Back);
        });
        stepFrames(1);
    }

    static bool screenLocked() { return zanfir::ZFDirector::getInstance()->isScreenTouchLocked(); }

    // Frames for `seconds` of game time (at 1/60 s), rounded up.
    static void stepSeconds(float seconds) { stepFrames(static_cast<int>(seconds * 60.f + 0.999f)); }

    engine::RefPtr<MenuScene> m_menuScene;
};

} // namespace popup_test
