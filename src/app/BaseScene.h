#pragma once
// The base of the game's scenes: an engine scene that hears the back key (Escape, Backspace,
// the Android back key) on release and hands it to onBackKeyReleased(). Scenes are made by the
// scene manager's factories and shown only through SceneManager::replace.

#include "engine/input/EventListener.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

class BaseScene : public engine::Scene {
public:
    static engine::RefPtr<BaseScene> create();

    // The engine scene, then the back-key listener bound to this scene. False only when the
    // engine scene cannot be made.
    bool init() override;
    // The back key was released on this scene. True when the scene used it.
    virtual bool onBackKeyReleased();
    // A button of the scene was clicked.
    virtual void onClick(engine::Node* node);

private:
    engine::RefPtr<engine::KeyboardListener> m_backKeyListener;
};
