#pragma once
// The analytics plugin's start-up: the plugin manager calls init() once; the app's Java side
// starts its analytics itself, so there is nothing to do natively. A lazily created singleton
// without state.

namespace zanfir {

class FirebaseManager {
public:
    static FirebaseManager* getInstance();
    static void destroyInstance();

    void init() {}

private:
    FirebaseManager() = default;
};

} // namespace zanfir
