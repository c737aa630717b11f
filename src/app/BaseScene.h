#pragma once
// The base of the game's scenes. It hears the keys every screen answers: the back key
// (Escape, Backspace, the Android back key) goes to onBackKeyReleased(); Space and Enter press
// the scene's main button as a finger would (START on the title screen). A scene with the
// common menu makes it with initCommonMenu(): the top menu and the bottom menu become children
// of the scene at local z-orders 1020 and 1010. Scenes are made by the scene manager's
// factories and shown only through SceneManager::replace.

#include "engine/input/EventListener.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "framework/ZFNodeListener.h"

class CommonMenu;

class BaseScene : public engine::Scene, public zanfir::ZFNodeListener {
public:
    static constexpr int kTopMenuZOrder = 1020;
    static constexpr int kBottomMenuZOrder = 1010;

    static engine::RefPtr<BaseScene> create();

    // The engine scene, then the key listener bound to this scene. False only when the engine
    // scene cannot be made.
    bool init() override;
    virtual void initCommonMenu();
    // The back key was released on this scene. True when the scene used it.
    bool onBackKeyReleased() override;
    // A button of the scene was clicked.
    void onClick(engine::Node* node) override;
    // Null until initCommonMenu.
    virtual CommonMenu* getCommonMenu() const { return m_commonMenu; }

    // The button Space and Enter press; null when there is none to press now.
    virtual engine::Node* getMainButton() const;
    // Presses the main button when it can take a finger (shown, enabled). True when pressed.
    // `queued`: through the input queue, as a bot presses (see ZFNodeUtils::queuePressLikeAFinger).
    bool pressMainButton(bool queued = false);
    // Whether pressMainButton would press now.
    bool canPressMainButton() const;

protected:
    // Every key press reaches the scene here first; true when the scene used it.
    virtual bool onKeyPressed(engine::KeyCode key);

private:
    engine::RefPtr<engine::KeyboardListener> m_keyListener;
    CommonMenu* m_commonMenu = nullptr;
};
