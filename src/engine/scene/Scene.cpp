/*
 * Gives a new scene the director's design size, then runs the base node's init.
 */
#include "engine/scene/Scene.h"

#include "engine/core/Director.h"

namespace engine {

RefPtr<Scene> Scene::create() { return createObject<Scene>(); }

bool Scene::init() {
    setContentSize(Director::getInstance()->getDesignSize());
    return Node::init();
}

} // namespace engine
