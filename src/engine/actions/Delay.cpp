/*
 * Makes pauses and copies them from the duration alone, never the progress.
 */
#include "engine/actions/Delay.h"

namespace engine {

RefPtr<Delay> Delay::create(float duration) {
    return createObject<Delay>(duration);
}

RefPtr<Action> Delay::clone() const {
    return withSameTag(Delay::create(m_duration));
}

} // namespace engine
