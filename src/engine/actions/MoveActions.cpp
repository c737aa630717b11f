/*
 * Moves a node straight between two points fixed at the start; both variants share update and
 * differ in endFor, which picks the end.
 */
#include "engine/actions/MoveActions.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

RefPtr<MoveBy> MoveBy::create(float duration, const Vec2& offset) {
    return createObject<MoveBy>(duration, offset);
}

bool MoveBy::init(float duration, const Vec2& offset) {
    m_offset = offset;
    return initWithDuration(duration);
}

RefPtr<Action> MoveBy::clone() const {
    return withSameTag(MoveBy::create(m_duration, m_offset));
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
    // For a node at (10, 0), a MoveBy of (5, 0) ends at (15, 0), a MoveTo of (5, 0) at (5, 0).
    m_end = endFor(m_start);
}

void MoveBy::update(float t) {
    // std::lerp returns exactly the end at t = 1, so no rounding error is left.
    m_target->setPosition(Vec2(std::lerp(m_start.x, m_end.x, t), std::lerp(m_start.y, m_end.y, t)));
}

RefPtr<MoveTo> MoveTo::create(float duration, const Vec2& position) {
    return createObject<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
    m_position = position;
    return initWithDuration(duration);
}

RefPtr<Action> MoveTo::clone() const {
    return withSameTag(MoveTo::create(m_duration, m_position));
}

} // namespace engine
