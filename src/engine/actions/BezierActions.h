#pragma once
// Moves along a cubic Bezier curve from where the node stands when the move starts: through
// the pull of two control points to an end point. BezierBy takes the three points relative to
// the start, BezierTo takes them in the parent's space.

#include "engine/actions/Action.h"
#include "engine/math/Vec2.h"

namespace engine {

struct BezierPath {
    Vec2 control1;
    Vec2 control2;
    Vec2 end;
};

class BezierBy : public ActionInterval {
public:
    static RefPtr<BezierBy> create(float duration, const BezierPath& path);
    bool init(float duration, const BezierPath& path);

    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    // The curve's points in the parent's space for a node that starts at `start`.
    virtual BezierPath absoluteFor(const Vec2& start) const;

    BezierPath m_path;

private:
    Vec2 m_start;
    BezierPath m_absolute;
};

class BezierTo : public BezierBy {
public:
    static RefPtr<BezierTo> create(float duration, const BezierPath& path);

    RefPtr<Action> clone() const override;

protected:
    BezierPath absoluteFor(const Vec2&) const override { return m_path; }
};

} // namespace engine
