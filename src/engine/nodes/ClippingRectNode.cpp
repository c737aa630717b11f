/*
 * Brackets the drawing of a subtree with a clip rectangle. The init overloads store either a
 * region or a stencil, and visit asks for the rectangle afresh on each clipped pass, so a stencil
 * that moves takes the clip with it.
 */
#include "engine/nodes/ClippingRectNode.h"

#include "engine/render/DrawList.h"

namespace engine {

RefPtr<ClippingRectNode> ClippingRectNode::create() {
    return createObject<ClippingRectNode>();
}
RefPtr<ClippingRectNode> ClippingRectNode::create(const Rect& region) {
    return createObject<ClippingRectNode>(region);
}
RefPtr<ClippingRectNode> ClippingRectNode::create(Node* stencil) {
    return createObject<ClippingRectNode>(stencil);
}

bool ClippingRectNode::init() {
    return Node::init();
}

bool ClippingRectNode::init(const Rect& region) {
    if (!init()) {
        return false;
    }
    setClippingRegion(region);
    return true;
}

bool ClippingRectNode::init(Node* stencil) {
    if (!init()) {
        return false;
    }
    setStencil(stencil);
    return true;
}

void ClippingRectNode::setClippingRegion(const Rect& region) {
    // getClippingRegion prefers the stencil, so one left in place would hide the new region.
    m_stencil.reset();
    m_region = region;
    m_hasRegion = true;
}

void ClippingRectNode::setStencil(Node* stencil) {
    // An earlier region is kept: setting a null stencil falls back to it.
    m_stencil = stencil;
}

Rect ClippingRectNode::getClippingRegion() const {
    return m_stencil ? m_stencil->getBoundingBox() : m_region;
}

void ClippingRectNode::visit(DrawList& list, const VisitState& parent) {
    if (!isVisible() || !m_clippingEnabled || !hasClippingRegion()) {
        Node::visit(list, parent);
        return;
    }
    const AffineTransform nodeToWorld = getNodeToParentTransform().then(parent.parentToWorld);
    list.pushClip(nodeToWorld.apply(getClippingRegion()));
    Node::visit(list, parent);
    // Must balance the push above, or the clip would leak onto nodes drawn later.
    list.popClip();
}

} // namespace engine
