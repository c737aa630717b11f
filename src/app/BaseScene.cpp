#include "app/BaseScene.h"

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"

engine::RefPtr<BaseScene> BaseScene::create() {
    return engine::createObject<BaseScene>();
}

bool BaseScene::init() {
    if (!Scene::init()) {
        return false;
    }
    m_backKeyListener = engine::KeyboardListener::create();
    m_backKeyListener->onKeyReleased = [this](engine::KeyCode key) {
        if (key == engine::KeyCode::Back) {
            (void)onBackKeyReleased();
        }
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        m_backKeyListener.get(), this);
    return true;
}

bool BaseScene::onBackKeyReleased() {
    return true;
}

void BaseScene::onClick(engine::Node*) {}
