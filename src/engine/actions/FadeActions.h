#pragma once
// Opacity changes over a duration, from the opacity the node has when the fade starts: to a
// given opacity, in to 255 or out to 0. The node's children follow only where the node cascades
// its opacity.

#include "engine/actions/Action.h"

#include <cstdint>

namespace engine {

class FadeTo : public ActionInterval {
public:
    static RefPtr<FadeTo> create(float duration, std::uint8_t opacity);
    bool init(float duration, std::uint8_t opacity);

    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    std::uint8_t m_to = 255;

private:
    std::uint8_t m_from = 255;
};

class FadeIn : public FadeTo {
public:
    static RefPtr<FadeIn> create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 255); }

    RefPtr<Action> clone() const override;
};

class FadeOut : public FadeTo {
public:
    static RefPtr<FadeOut> create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 0); }

    RefPtr<Action> clone() const override;
};

} // namespace engine
