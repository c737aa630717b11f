/*
 * Builds a listener that points at its owner without keeping that owner alive.
 */
#include "player/CharacterListener.h"

engine::RefPtr<CharacterListener> CharacterListener::create(engine::Ref* target) {
    return engine::createObject<CharacterListener>(target);
}

bool CharacterListener::init(engine::Ref* target) {
    m_target = target;
    return true;
}
