/*
 * Creates the listener through its protected constructor and returns it in a RefPtr.
 */
#include "plugins/RewardedVideoAdListener.h"

namespace zanfir {

engine::RefPtr<RewardedVideoAdListener> RewardedVideoAdListener::create() {
    return engine::RefPtr<RewardedVideoAdListener>(new RewardedVideoAdListener());
}

} // namespace zanfir
