/*
 * Hands a number between two fixed ends to a callback on each update, without touching the target.
 */
#include "engine/actions/FloatTween.h"

#include <cmath>

namespace engine {

RefPtr<FloatTween> FloatTween::create(float duration, float from, float to, Callback callback) {
    return createObject<FloatTween>(duration, from, to, std::move(callback));
}

bool FloatTween::init(float duration, float from, float to, Callback callback) {
    m_from = from;
    m_to = to;
    m_callback = std::move(callback);
    return initWithDuration(duration);
}

RefPtr<Action> FloatTween::clone() const {
    return withSameTag(FloatTween::create(m_duration, m_from, m_to, m_callback));
}

void FloatTween::update(float t) {
    // Calling an empty std::function would throw, so a tween without a callback just runs out its
    // time.
    if (m_callback) {
        m_callback(std::lerp(m_from, m_to, t));
    }
}

} // namespace engine
