#pragma once
// Draws its children only inside a rectangle of its own coordinate space. The rectangle is
// either given directly or taken from a stencil node: the stencil's bounding box in this
// node's space, so the stencil's anchor, position, size and scale place it (a stencil of size
// (436, 610) with anchor (0.5, 0.5) at (0, -25) clips to x -218..218, y -330..280). The
// stencil itself is never drawn. Clips nest: inside another clipping node only the overlap
// shows. Under rotation the clip is the rectangle's bounding box in world space.
// The node keeps its stencil alive; the stencil is not a child.

#include "engine/scene/Node.h"

namespace engine {

class ClippingRectNode : public Node {
public:
    // Without a region or stencil nothing is clipped.
    static RefPtr<ClippingRectNode> create();
    static RefPtr<ClippingRectNode> create(const Rect& region);
    static RefPtr<ClippingRectNode> create(Node* stencil);

    bool init() override;
    bool init(const Rect& region);
    bool init(Node* stencil);

    // Replaces the stencil.
    virtual void setClippingRegion(const Rect& region);
    virtual void setStencil(Node* stencil);
    virtual Node* getStencil() const { return m_stencil.get(); }
    // The clip in this node's coordinates (the stencil's bounding box when there is a stencil).
    virtual Rect getClippingRegion() const;
    virtual bool hasClippingRegion() const { return m_stencil || m_hasRegion; }
    virtual void setClippingEnabled(bool enabled) { m_clippingEnabled = enabled; }
    virtual bool isClippingEnabled() const { return m_clippingEnabled; }

    void visit(DrawList& list, const VisitState& parent) override;

private:
    RefPtr<Node> m_stencil;
    Rect m_region;
    bool m_hasRegion = false;
    bool m_clippingEnabled = true;
};

} // namespace engine
