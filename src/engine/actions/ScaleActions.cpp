/*
 * Scales a node between values fixed at the start, each axis on its own; both variants share this
 * code and differ in how endFor uses the factor.
 */
#include "engine/actions/ScaleActions.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

RefPtr<ScaleTo> ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createObject<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    m_factorX = scaleX;
    m_factorY = scaleY;
    return initWithDuration(duration);
}

RefPtr<Action> ScaleTo::clone() const {
    return withSameTag(ScaleTo::create(m_duration, m_factorX, m_factorY));
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
    // From a scale of 2, a factor of 1.5 ends at 1.5 in ScaleTo and at 3 in ScaleBy.
    m_endX = endFor(m_startX, m_factorX);
    m_endY = endFor(m_startY, m_factorY);
}

void ScaleTo::update(float t) {
    m_target->setScale(std::lerp(m_startX, m_endX, t), std::lerp(m_startY, m_endY, t));
}

RefPtr<ScaleBy> ScaleBy::create(float duration, float factorX, float factorY) {
    return createObject<ScaleBy>(duration, factorX, factorY);
}

// Copies the factors, not the end scale, so the copy multiplies the scale its own node has.
RefPtr<Action> ScaleBy::clone() const {
    return withSameTag(ScaleBy::create(m_duration, m_factorX, m_factorY));
}

} // namespace engine
