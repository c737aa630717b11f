#pragma once
// The analytics plugin's start-up: the plugin manager calls init() once; the app's Java side
// starts its analytics itself, so there is nothing to do natively. A lazily created singleton
// without state.

#include "engine/base/Singleton.h"

namespace zanfir {

class FirebaseManager : public engine::Singleton<FirebaseManager> {
public:
    void init() {}

private:
    friend engine::Singleton<FirebaseManager>;
    FirebaseManager() = default;
};

} // namespace zanfir
