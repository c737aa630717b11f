#pragma once
// Input listeners. A listener is either bound to a node (scene-graph priority: what is drawn on
// top hears first; it pauses while the node is not running and is removed with the node) or
// registered with a fixed priority (lower first; negative values come before every node-bound
// listener, positive ones after). Empty callbacks are skipped.

#include "engine/base/Ref.h"
#include "engine/input/Touch.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class Node;

enum class KeyCode : int {
    None = 0,
    Back = 6, // Escape, Backspace and the Android back key
    Enter = 35,
    Space = 59,
    Left = 26,
    Right = 27,
    Up = 28,
    Down = 29,
    A = 124,
    D = 127,
    S = 142,
    W = 146,
    F11 = 57,
};

class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Keyboard, Custom };

    Type getType() const { return m_type; }
    Node* getNode() const { return m_node; }
    int getFixedPriority() const { return m_fixedPriority; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    bool isRegistered() const { return m_registered; }

protected:
    explicit EventListener(Type type) : m_type(type) {}

private:
    friend class EventDispatcher;
    Type m_type;
    Node* m_node = nullptr;
    int m_fixedPriority = 0;
    bool m_enabled = true;
    bool m_registered = false;
    std::uint64_t m_order = 0;
};

// Touches one at a time: a listener claims a touch by returning true from onTouchBegan and then
// alone receives its moved/ended/cancelled calls. A swallowing listener that claims a touch hides
// it from every listener after it.
class TouchListener : public EventListener {
public:
    static RefPtr<TouchListener> create() { return RefPtr<TouchListener>(new TouchListener()); }

    std::function<bool(Touch*)> onTouchBegan;
    std::function<void(Touch*)> onTouchMoved;
    std::function<void(Touch*)> onTouchEnded;
    std::function<void(Touch*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { m_swallow = swallow; }
    bool isSwallowTouches() const { return m_swallow; }

private:
    TouchListener() : EventListener(Type::TouchOneByOne) {}
    friend class EventDispatcher;
    bool m_swallow = false;
};

class KeyboardListener : public EventListener {
public:
    static RefPtr<KeyboardListener> create() { return RefPtr<KeyboardListener>(new KeyboardListener()); }

    std::function<void(KeyCode)> onKeyPressed;
    std::function<void(KeyCode)> onKeyReleased;

private:
    KeyboardListener() : EventListener(Type::Keyboard) {}
};

// Named events such as "renderer_recreated"; userData is whatever the sender passes.
class CustomListener : public EventListener {
public:
    static RefPtr<CustomListener> create(const std::string& eventName, std::function<void(void*)> callback) {
        auto l = RefPtr<CustomListener>(new CustomListener());
        l->m_eventName = eventName;
        l->m_callback = std::move(callback);
        return l;
    }
    const std::string& getEventName() const { return m_eventName; }
    void invoke(void* userData) const {
        if (m_callback) {
            m_callback(userData);
        }
    }

private:
    CustomListener() : EventListener(Type::Custom) {}
    std::string m_eventName;
    std::function<void(void*)> m_callback;
};

} // namespace engine
