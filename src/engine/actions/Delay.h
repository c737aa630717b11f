#pragma once
// Waits for its duration and does nothing else: the pause between the parts of a sequence.

#include "engine/actions/Action.h"

namespace engine {

class Delay : public ActionInterval {
public:
    static RefPtr<Delay> create(float duration);
    bool init(float duration) { return initWithDuration(duration); }

    RefPtr<Action> clone() const override;
    void update(float) override {}
};

} // namespace engine
