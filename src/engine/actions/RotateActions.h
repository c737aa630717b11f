#pragma once
// Rotation over a duration, in degrees clockwise: by an angle added to the rotation the node has
// when the action starts, or to a fixed angle. RotateTo turns straight from the start angle to
// the end angle without wrapping (from 350 to 10 it turns back 340 degrees); RotateBy(d, 360)
// is one full clockwise turn.

#include "engine/actions/Action.h"

namespace engine {

class RotateBy : public ActionInterval {
public:
    static RefPtr<RotateBy> create(float duration, float degrees);
    bool init(float duration, float degrees);

    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    // The end angle for a node that starts at `start`.
    virtual float endFor(float start) const { return start + m_degrees; }

    float m_degrees = 0.f;

private:
    float m_start = 0.f;
    float m_end = 0.f;
};

class RotateTo : public RotateBy {
public:
    static RefPtr<RotateTo> create(float duration, float degrees);

    RefPtr<Action> clone() const override;

protected:
    float endFor(float) const override { return m_degrees; }
};

} // namespace engine
