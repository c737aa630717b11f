#pragma once
// Ready-made moves for the game's menus and panels.

#include "engine/math/Vec2.h"

namespace engine {
class Node;
}

namespace zanfir {

class ZFActionHelper {
public:
    // Puts `node` at `from` and moves it to `to` in a straight line over `duration` seconds;
    // with `stopAllActions`, the node's other actions are stopped first.
    static void runMoveAction(engine::Node* node, const engine::Vec2& from, const engine::Vec2& to,
                              float duration, bool stopAllActions);
};

} // namespace zanfir
