#pragma once
// The one way a process-wide object is made and ended. A class derives from Singleton<Self>
// (and befriends it when its constructor is private): getInstance() makes the object on first
// use, getInstanceIfExists() answers without making one (for code that may run during shutdown),
// destroyInstance() forgets the object first and then deletes it, so that anything its
// destructor sets off finds no half-destroyed instance. A reference-counted class is retained
// while it is the instance and released by destroyInstance(); whoever still holds it keeps it.
// Main thread only.

#include "engine/base/Ref.h"

#include <type_traits>
#include <utility>

namespace engine {

template <class T> class Singleton {
public:
    static T* getInstance() {
        if (!s_instance) {
            s_instance = new T();
            if constexpr (std::is_base_of_v<Ref, T>) {
                s_instance->retain();
            }
        }
        return s_instance;
    }

    static T* getInstanceIfExists() { return s_instance; }

    static void destroyInstance() {
        T* doomed = std::exchange(s_instance, nullptr);
        if (!doomed) {
            return;
        }
        if constexpr (std::is_base_of_v<Ref, T>) {
            doomed->release();
        } else {
            delete doomed;
        }
    }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    static inline T* s_instance = nullptr;
};

} // namespace engine
