#pragma once
// Mixed into the scenes, menus and popups that host buttons and hear the back key. Hosts hand
// their buttons' events to these handlers through the button listeners; the defaults do
// nothing, and the back key counts as handled.

#include "framework/ZFTouchEventType.h"

namespace engine {
class Node;
class Touch;
} // namespace engine

namespace zanfir {

class ZFNodeListener {
public:
    virtual ~ZFNodeListener() = default;

    // True when the key was handled.
    virtual bool onBackKeyReleased() { return true; }
    virtual void onClick(engine::Node* /*node*/) {}
    virtual void onTouch(engine::Node* /*node*/, engine::Touch* /*touch*/, ZFTouchEventType /*type*/) {}
};

} // namespace zanfir
