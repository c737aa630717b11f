/*
 * Starts a timed straight move of a node from a given point.
 */
#include "framework/ZFActionHelper.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"

#include <cassert>

namespace zanfir {

void ZFActionHelper::runMoveAction(engine::Node* node, const engine::Vec2& from, const engine::Vec2& to,
                                   float duration, bool stopAllActions) {
    assert(node && "runMoveAction: null node");
    if (!node) {
        return;
    }
    // Has to come before runAction, or the new move would be stopped as well.
    if (stopAllActions) {
        node->stopAllActions();
    }
    // MoveTo is given only the target, so the start point is set on the node itself.
    node->setPosition(from);
    node->runAction(engine::MoveTo::create(duration, to));
}

} // namespace zanfir
