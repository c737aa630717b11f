/*
 * Builds listeners through createObject; init() just stores the target and cannot fail.
 */
#include "player/GiftListener.h"

engine::RefPtr<GiftListener> GiftListener::create(engine::Ref* target) {
    return engine::createObject<GiftListener>(target);
}

bool GiftListener::init(engine::Ref* target) {
    m_target = target;
    return true;
}
