/*
 * Fades a node's opacity from the value read at the start to a fixed target; the in and out
 * variants differ only in the target their init sets and in the type they clone.
 */
#include "engine/actions/FadeActions.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

RefPtr<FadeTo> FadeTo::create(float duration, std::uint8_t opacity) {
    return createObject<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, std::uint8_t opacity) {
    m_to = opacity;
    return initWithDuration(duration);
}

RefPtr<Action> FadeTo::clone() const {
    return withSameTag(FadeTo::create(m_duration, m_to));
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target->getOpacity();
}

void FadeTo::update(float t) {
    // Computed in float and rounded, not cut off: from 0 to 255 at t = 0.5 gives 127.5, which is
    // set as 128.
    const float value = std::lerp(static_cast<float>(m_from), static_cast<float>(m_to), t);
    m_target->setOpacity(static_cast<std::uint8_t>(std::lround(value)));
}

RefPtr<FadeIn> FadeIn::create(float duration) {
    return createObject<FadeIn>(duration);
}

RefPtr<Action> FadeIn::clone() const {
    return withSameTag(FadeIn::create(m_duration));
}

RefPtr<FadeOut> FadeOut::create(float duration) {
    return createObject<FadeOut>(duration);
}

RefPtr<Action> FadeOut::clone() const {
    return withSameTag(FadeOut::create(m_duration));
}

} // namespace engine
