/*
 * Moves a node along a cubic curve whose points are fixed in the parent's space at the start; each
 * update places the node from those points alone, so moves made by others meanwhile are
 * overwritten.
 */
#include "engine/actions/BezierActions.h"

#include "engine/scene/Node.h"

namespace engine {
namespace {
// The four weights add up to 1: at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125, so the values
// 0, 0, 10, 10 give 5.
float cubic(float p0, float c1, float c2, float p1, float t) {
    const float u = 1.f - t;
    return u * u * u * p0 + 3.f * u * u * t * c1 + 3.f * u * t * t * c2 + t * t * t * p1;
}
} // namespace

RefPtr<BezierBy> BezierBy::create(float duration, const BezierPath& path) {
    return createObject<BezierBy>(duration, path);
}

bool BezierBy::init(float duration, const BezierPath& path) {
    m_path = path;
    return initWithDuration(duration);
}

RefPtr<Action> BezierBy::clone() const {
    return withSameTag(BezierBy::create(m_duration, m_path));
}

BezierPath BezierBy::absoluteFor(const Vec2& start) const {
    return {start + m_path.control1, start + m_path.control2, start + m_path.end};
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
    m_absolute = absoluteFor(m_start);
}

void BezierBy::update(float t) {
    // Past 1 the cubic would run beyond the end point, so the end is set directly.
    if (t >= 1.f) {
        m_target->setPosition(m_absolute.end);
        return;
    }
    const BezierPath& p = m_absolute;
    m_target->setPosition(Vec2(cubic(m_start.x, p.control1.x, p.control2.x, p.end.x, t),
                               cubic(m_start.y, p.control1.y, p.control2.y, p.end.y, t)));
}

RefPtr<BezierTo> BezierTo::create(float duration, const BezierPath& path) {
    return createObject<BezierTo>(duration, path);
}

// The inherited clone would make a BezierBy and take these points as offsets.
RefPtr<Action> BezierTo::clone() const {
    return withSameTag(BezierTo::create(m_duration, m_path));
}

} // namespace engine
