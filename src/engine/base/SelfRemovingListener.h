#pragma once
// A listener interface that takes itself off its manager's list: on its owner's exit (through
// stopListening()) and, for one that never entered a scene or never exited, on destruction.
// Manager is a Singleton with addListener(Interface*) and removeListener(Interface*); at
// shutdown the manager may already be gone, and then there is nothing to leave.
// Main thread only; never call these from inside one of the manager's broadcasts.

#include "engine/base/Singleton.h"

namespace engine {

template <class Manager, class Interface> class SelfRemovingListener : public Interface {
public:
    ~SelfRemovingListener() override { stopListening(); }

protected:
    SelfRemovingListener() = default;

    // Registers with the manager (made if needed); a second call does nothing.
    void startListening() { Manager::getInstance()->addListener(this); }
    // Leaves the manager if it still exists; safe when not registered.
    void stopListening() {
        if (Manager* manager = Manager::getInstanceIfExists()) {
            manager->removeListener(this);
        }
    }
};

} // namespace engine
