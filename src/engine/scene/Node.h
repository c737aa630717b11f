#pragma once
// The scene graph node: a transform (anchor, position, scale, rotation), a content size, a
// colour and opacity that may cascade to children, children drawn and touched in order of local
// z-order then arrival, and the node's own timers, actions and input listeners, which pause
// while the node is not in the running scene and are dropped when it is cleaned up or destroyed.
// A node owns its children; its parent pointer does not own.

#include "engine/base/Ref.h"
#include "engine/core/Scheduler.h"
#include "engine/math/AffineTransform.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Action;
class DrawList;
class Scene;
class Widget;

// What a parent hands to a child while the tree is visited.
struct VisitState {
    AffineTransform parentToWorld;
    std::uint8_t parentOpacity = 255; // displayed opacity the parent cascades (255: none)
    Color3B parentColor;              // displayed colour the parent cascades (white: none)
};

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    Node();
    static RefPtr<Node> create();
    virtual bool init() { return true; }
    ~Node() override;

    // --- Children -------------------------------------------------------------------------
    virtual void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child) { addChild(child, child ? child->m_localZOrder : 0, child ? child->m_tag : kInvalidTag); }
    void addChild(Node* child, int localZOrder) { addChild(child, localZOrder, child ? child->m_tag : kInvalidTag); }
    // Sorted by local z-order, then order of arrival.
    const std::vector<RefPtr<Node>>& getChildren() const;
    std::size_t getChildrenCount() const { return m_children.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    Node* getParent() const { return m_parent; }
    // The scene this node is in, or null.
    Scene* getScene() const;
    // Changes whenever a node that has children or input listeners joins or leaves a parent or
    // changes its local z-order: nodes that have listeners keep their draw order relative to one
    // another while it stays the same (a leaf without listeners coming, going or moving among
    // its siblings moves none of them against another).
    static std::uint64_t getTreeVersion();
    // Input listeners bound to this node (kept by the event dispatcher).
    std::size_t getBoundListenerCount() const { return m_boundListeners; }

    // `cleanup` also stops the removed node's actions, timers and listeners (the whole subtree).
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void reorderChild(Node* child, int localZOrder);

    virtual void setLocalZOrder(int z);
    virtual int getLocalZOrder() const { return m_localZOrder; }
    virtual void setTag(int tag) { m_tag = tag; }
    virtual int getTag() const { return m_tag; }
    virtual void setName(const std::string& name) { m_name = name; }
    virtual const std::string& getName() const { return m_name; }

    // --- Geometry -------------------------------------------------------------------------
    virtual void setPosition(const Vec2& position) { m_position = position; }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }
    virtual const Vec2& getPosition() const { return m_position; }
    float getPositionX() const { return getPosition().x; }
    float getPositionY() const { return getPosition().y; }
    // Normalised to the content size: (0, 0) bottom-left, (0.5, 0.5) centre.
    virtual void setAnchorPoint(const Vec2& anchor) { m_anchorPoint = anchor; }
    virtual const Vec2& getAnchorPoint() const { return m_anchorPoint; }
    Vec2 getAnchorPointInPoints() const {
        return {m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height};
    }
    virtual void setContentSize(const Size& size) { m_contentSize = size; }
    virtual const Size& getContentSize() const { return m_contentSize; }
    virtual void setScale(float scale) { setScale(scale, scale); }
    virtual void setScale(float sx, float sy) {
        m_scaleX = sx;
        m_scaleY = sy;
    }
    void setScaleX(float sx) { setScale(sx, m_scaleY); }
    void setScaleY(float sy) { setScale(m_scaleX, sy); }
    // The x scale (both are meant to be equal when this is asked).
    virtual float getScale() const { return m_scaleX; }
    virtual float getScaleX() const { return m_scaleX; }
    virtual float getScaleY() const { return m_scaleY; }
    // Degrees, clockwise.
    virtual void setRotation(float degrees) { m_rotation = degrees; }
    virtual float getRotation() const { return m_rotation; }
    virtual void setVisible(bool visible) { m_visible = visible; }
    virtual bool isVisible() const { return m_visible; }

    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& world) const;
    Vec2 convertToWorldSpace(const Vec2& local) const;
    // The same, relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& world) const;
    Vec2 convertToWorldSpaceAR(const Vec2& local) const;
    // The content box in the parent's space / in world space.
    Rect getBoundingBox() const;
    Rect getBoundingBoxInWorld() const;

    // --- Colour and opacity -----------------------------------------------------------------
    virtual void setOpacity(std::uint8_t opacity) { m_opacity = opacity; }
    virtual std::uint8_t getOpacity() const { return m_opacity; }
    // Own opacity times what the ancestors cascade down.
    std::uint8_t getDisplayedOpacity() const;
    virtual void setCascadeOpacityEnabled(bool enabled) { m_cascadeOpacity = enabled; }
    virtual bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    virtual void setColor(const Color3B& color) { m_color = color; }
    virtual const Color3B& getColor() const { return m_color; }
    Color3B getDisplayedColor() const;
    virtual void setCascadeColorEnabled(bool enabled) { m_cascadeColor = enabled; }
    virtual bool isCascadeColorEnabled() const { return m_cascadeColor; }

    // --- Life in the running scene -------------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions, timers and listeners of this node and its subtree.
    virtual void cleanup();
    bool isRunning() const { return m_running; }

    // --- Timers ---------------------------------------------------------------------------
    // Calls update(dt) every frame.
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    virtual void update(float dt);
    void schedule(Scheduler::Callback callback, float interval, const std::string& key);
    void schedule(Scheduler::Callback callback, float interval, unsigned repeat, float delay, const std::string& key);
    void scheduleOnce(Scheduler::Callback callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // Pauses / resumes this node's timers, actions and input listeners (not the children's).
    virtual void pause();
    virtual void resume();
    bool isPaused() const { return m_paused; }

    // --- Actions --------------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- Drawing --------------------------------------------------------------------------
    // Visits the subtree into the draw list: children below zero, itself, the rest.
    virtual void visit(DrawList& list, const VisitState& parent);
    // Emits this node's own triangles. `state` carries this node's world transform and the
    // opacity and colour it displays.
    struct DrawState {
        AffineTransform nodeToWorld;
        std::uint8_t opacity = 255;
        Color3B color;
    };
    virtual void draw(DrawList& list, const DrawState& state);

    // Calls fn for every node of the subtree in draw order (back to front), hidden ones too.
    // Input uses it to order node-bound listeners.
    virtual void walkInDrawOrder(const std::function<void(Node*)>& fn);
    // True for a node that overrides the walk above (its subtree does not draw as its children
    // say): input then walks it instead of reading the order off the tree.
    virtual bool drawsChildrenItsOwnWay() const { return false; }

    // This node as a touchable widget, or null. Asked of every ancestor of a touched widget on
    // every press; cheaper than a dynamic_cast there.
    virtual Widget* asWidget() { return nullptr; }
    virtual const Widget* asWidget() const { return nullptr; }

protected:
    // Visits one child for visit(); a subclass may wrap it (a clip around some children).
    virtual void visitChild(Node& child, DrawList& list, const VisitState& state) { child.visit(list, state); }
    void sortChildrenIfNeeded() const;
    // The state this node hands to its children.
    VisitState childState(const DrawState& mine) const;

    Node* m_parent = nullptr;
    mutable std::vector<RefPtr<Node>> m_children;
    mutable bool m_childrenDirty = false;
    int m_localZOrder = 0;
    std::uint64_t m_orderOfArrival = 0;
    int m_tag = kInvalidTag;
    std::string m_name;

    Vec2 m_position;
    Vec2 m_anchorPoint;
    Size m_contentSize;
    float m_scaleX = 1.f;
    float m_scaleY = 1.f;
    float m_rotation = 0.f;
    bool m_visible = true;

    std::uint8_t m_opacity = 255;
    Color3B m_color;
    bool m_cascadeOpacity = false;
    bool m_cascadeColor = false;

    bool m_running = false;
    bool m_paused = false;

private:
    friend class EventDispatcher;
    // A node joining, leaving or moving among its siblings, which might move listeners
    // against one another.
    static void noteTreeChange(const Node& node);
    std::size_t m_boundListeners = 0;
};

} // namespace engine
