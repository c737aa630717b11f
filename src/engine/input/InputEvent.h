#pragma once
// One input event as a backend (or a bot) hands it to the director: a touch phase with its id
// and design-point location, or a key press or release. Events are plain values, so whatever
// watches the director's input seam (a recorder, a replayer) can keep, compare and write them.

#include "engine/input/EventListener.h"
#include "engine/math/Vec2.h"

namespace engine {

class EventDispatcher;

struct InputEvent {
    enum class Kind : int { TouchBegan, TouchMoved, TouchEnded, TouchCancelled, KeyPressed, KeyReleased };

    Kind kind = Kind::TouchBegan;
    int touchId = 0;             // touches only
    Vec2 location;               // touches only, in design points
    KeyCode key = KeyCode::None; // keys only

    static InputEvent touch(Kind kind, int id, Vec2 location) { return {kind, id, location, KeyCode::None}; }
    static InputEvent keyEvent(bool pressed, KeyCode key) {
        return {pressed ? Kind::KeyPressed : Kind::KeyReleased, 0, {}, key};
    }
    bool isTouch() const { return kind <= Kind::TouchCancelled; }

    // Hands the event to the dispatcher's matching call.
    void deliverTo(EventDispatcher& dispatcher) const;

    bool operator==(const InputEvent& other) const;
};

} // namespace engine
