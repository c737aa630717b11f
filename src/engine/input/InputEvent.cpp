/*
 * Turns a stored event back into a dispatcher call and compares two events, in both cases reading
 * only the fields that the event's kind uses.
 */
#include "engine/input/InputEvent.h"

#include "engine/input/EventDispatcher.h"

namespace engine {

void InputEvent::deliverTo(EventDispatcher& dispatcher) const {
    switch (kind) {
    case Kind::TouchBegan:
        dispatcher.touchBegan(touchId, location);
        break;
    case Kind::TouchMoved:
        dispatcher.touchMoved(touchId, location);
        break;
    case Kind::TouchEnded:
        dispatcher.touchEnded(touchId, location);
        break;
    case Kind::TouchCancelled:
        dispatcher.touchCancelled(touchId, location);
        break;
    case Kind::KeyPressed:
        dispatcher.keyPressed(key);
        break;
    case Kind::KeyReleased:
        dispatcher.keyReleased(key);
        break;
    }
}

bool InputEvent::operator==(const InputEvent& other) const {
    if (kind != other.kind) {
        return false;
    }
    // A leftover key in a touch event, or a leftover id or location in a key event, does not make
    // two events differ. Locations must match exactly.
    if (isTouch()) {
        return touchId == other.touchId && location == other.location;
    }
    return key == other.key;
}

} // namespace engine
