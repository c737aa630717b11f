/*
 * Copies a layout record onto a node; as 0 stands for keeping the z-order, a node at 5 stays at 5
 * when the record says 0.
 */
#include "framework/ZFUIInfo.h"

#include "engine/scene/Node.h"

#include <cassert>

namespace zanfir {

void ZFUIInfo::apply(engine::Node* node) const {
    assert(node && "ZFUIInfo::apply: null node");
    if (!node) {
        return;
    }
    if (tag != kNoTag) {
        node->setTag(tag);
    }
    if (zOrder != kKeepZOrder) {
        node->setLocalZOrder(zOrder);
    }
    node->setAnchorPoint(anchorPoint);
    node->setPosition(position);
    node->setVisible(visible);
}

} // namespace zanfir
