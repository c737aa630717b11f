/*
 * Creates listeners through a factory, since the constructor is protected.
 */
#include "plugins/AdListener.h"

namespace zanfir {

engine::RefPtr<AdListener> AdListener::create(AdType type) {
    return engine::RefPtr<AdListener>(new AdListener(type));
}

} // namespace zanfir
