/*
 * Turns a node between two angles fixed at the start; the end comes from endFor, the one step in
 * which the two variants' turns differ.
 */
#include "engine/actions/RotateActions.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

RefPtr<RotateBy> RotateBy::create(float duration, float degrees) {
    return createObject<RotateBy>(duration, degrees);
}

bool RotateBy::init(float duration, float degrees) {
    m_degrees = degrees;
    return initWithDuration(duration);
}

RefPtr<Action> RotateBy::clone() const {
    return withSameTag(RotateBy::create(m_duration, m_degrees));
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
    // From 350 degrees, RotateBy with 20 ends at 370, while RotateTo with 20 ends at 20 and so
    // turns back.
    m_end = endFor(m_start);
}

void RotateBy::update(float t) {
    m_target->setRotation(std::lerp(m_start, m_end, t));
}

RefPtr<RotateTo> RotateTo::create(float duration, float degrees) {
    return createObject<RotateTo>(duration, degrees);
}

RefPtr<Action> RotateTo::clone() const {
    return withSameTag(RotateTo::create(m_duration, m_degrees));
}

} // namespace engine
