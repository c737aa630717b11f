#pragma once
// A widget that holds other nodes: an optional solid colour fill over its content box (dimming
// backdrops, panels) and optional clipping of its subtree to that box. Opacity cascades to the
// children by default, so fading a layout fades what it holds. Touch is off by default: a
// layout groups, it does not take taps unless asked.

#include "engine/ui/Widget.h"

namespace engine {

class Layout : public Widget {
public:
    static RefPtr<Layout> create();
    bool init() override;

    // Fills the content box with `color` at `opacity` (times the layout's displayed opacity).
    virtual void setBackgroundColor(const Color3B& color, std::uint8_t opacity = 255);
    virtual void removeBackgroundColor();
    bool hasBackgroundColor() const { return m_hasBackground; }
    const Color3B& getBackgroundColor() const { return m_backgroundColor; }
    std::uint8_t getBackgroundColorOpacity() const { return m_backgroundOpacity; }

    // Children (and the fill) draw only inside the content box, and touches outside it do not
    // reach them. Under rotation the clip is the box's bounding box in world space.
    virtual void setClippingEnabled(bool enabled) { m_clippingEnabled = enabled; }
    bool isClippingEnabled() const override { return m_clippingEnabled; }

    void visit(DrawList& list, const VisitState& parent) override;
    void draw(DrawList& list, const DrawState& state) override;

private:
    bool m_hasBackground = false;
    Color3B m_backgroundColor;
    std::uint8_t m_backgroundOpacity = 255;
    bool m_clippingEnabled = false;
};

} // namespace engine
