#pragma once
// Scale changes over a duration: to fixed factors, or by factors that multiply the scale the
// node has when the action starts. Both land exactly on their end scale.

#include "engine/actions/Action.h"

namespace engine {

class ScaleTo : public ActionInterval {
public:
    static RefPtr<ScaleTo> create(float duration, float scale) { return create(duration, scale, scale); }
    static RefPtr<ScaleTo> create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);

    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    // The end scale on one axis for a node that starts at `start`.
    virtual float endFor(float /*start*/, float factor) const { return factor; }

    float m_factorX = 1.f;
    float m_factorY = 1.f;

private:
    float m_startX = 1.f, m_startY = 1.f;
    float m_endX = 1.f, m_endY = 1.f;
};

class ScaleBy : public ScaleTo {
public:
    static RefPtr<ScaleBy> create(float duration, float factor) { return create(duration, factor, factor); }
    static RefPtr<ScaleBy> create(float duration, float factorX, float factorY);

    RefPtr<Action> clone() const override;

protected:
    float endFor(float start, float factor) const override { return start * factor; }
};

} // namespace engine
