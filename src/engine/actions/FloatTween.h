#pragma once
// A number that runs from one value to another over a duration, handed to a callback at every
// step (the last step hands over exactly `to`). The target node is not changed; it only gives
// the tween its timeline (it pauses and stops with the node).

#include "engine/actions/Action.h"

#include <functional>

namespace engine {

class FloatTween : public ActionInterval {
public:
    using Callback = std::function<void(float value)>;

    static RefPtr<FloatTween> create(float duration, float from, float to, Callback callback);
    bool init(float duration, float from, float to, Callback callback);

    RefPtr<Action> clone() const override;
    void update(float t) override;

private:
    float m_from = 0.f;
    float m_to = 0.f;
    Callback m_callback;
};

} // namespace engine
