/*
 * Gives a scene its keyboard handling and the common menu. The listener made in init sends key
 * presses to the main button and Back releases to onBackKeyReleased. The main button is null here,
 * so Space and Enter press nothing until a scene supplies one.
 */
#include "app/BaseScene.h"

#include "app/CommonMenu.h"
#include "app/PopupManager.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/ui/Widget.h"
#include "framework/ZFNodeUtils.h"

engine::RefPtr<BaseScene> BaseScene::create() {
    return engine::createObject<BaseScene>();
}

bool BaseScene::init() {
    if (!Scene::init()) {
        return false;
    }
    m_keyListener = engine::KeyboardListener::create();
    m_keyListener->onKeyPressed = [this](engine::KeyCode key) { (void)onKeyPressed(key); };
    m_keyListener->onKeyReleased = [this](engine::KeyCode key) {
        if (key == engine::KeyCode::Back) {
            (void)onBackKeyReleased();
        }
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        m_keyListener.get(), this);
    return true;
}

void BaseScene::initCommonMenu() {
    engine::RefPtr<CommonMenu> menu = CommonMenu::create();
    // A menu that cannot be made is not an error: the scene goes on without it.
    if (!menu) {
        return;
    }
    menu->setTopMenu(this, kTopMenuZOrder);
    menu->setBottomMenu(this, kBottomMenuZOrder);
    addChild(menu);
    m_commonMenu = menu.get();
}

bool BaseScene::onBackKeyReleased() {
    return true;
}

void BaseScene::onClick(engine::Node*) {}

engine::Node* BaseScene::getMainButton() const {
    return nullptr;
}

bool BaseScene::canPressMainButton() const {
    const engine::Node* button = getMainButton();
    if (!button || !zanfir::ZFNodeUtils::hasVisibleParents(button)) {
        return false;
    }
    // A button that is not a Widget has no enabled state to ask for, so being visible is enough
    // for it.
    const auto* widget = dynamic_cast<const engine::Widget*>(button);
    return !widget || widget->isEnabled();
}

bool BaseScene::pressMainButton(bool queued) {
    if (!canPressMainButton()) {
        return false;
    }
    // Both ways of pressing have passed the same check, made at the time of this call.
    if (queued) {
        zanfir::ZFNodeUtils::queuePressLikeAFinger(getMainButton());
    } else {
        zanfir::ZFNodeUtils::pressLikeAFinger(getMainButton());
    }
    return true;
}

bool BaseScene::onKeyPressed(engine::KeyCode key) {
    // Tested before the key is looked at, so a front popup that takes the main keys keeps Space
    // and Enter from also pressing the scene's button.
    if (const BasePopup* front = PopupManager::getFrontPopup(); front && front->takesMainKeys()) {
        return false;
    }
    if (key == engine::KeyCode::Space || key == engine::KeyCode::Enter) {
        return pressMainButton();
    }
    return false;
}
