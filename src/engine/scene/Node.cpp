/*
 * Implements the scene tree: parents hold counted references to their children, and children point
 * back with a plain pointer. Enter and exit hooks run down the tree and switch each node's
 * scheduled callbacks and actions on and off, while cleanup() removes them for good. Children are
 * sorted lazily by z order and then arrival, and drawing, lookups and walks share that order.
 * Hooks and draw calls may change the tree, so most loops here run over a copy of the child list
 * and check that a child still belongs to this node.
 */
#include "engine/scene/Node.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cassert>
#include <numbers>

namespace engine {
namespace {
// Shared by all parents, so no two children get the same number and ties in z order always
// resolve.
std::uint64_t g_nextArrival = 1;
std::uint64_t g_treeVersion = 0;

// The children snapshots of the visits under way, nested; kept to reuse its storage.
std::vector<RefPtr<Node>>& visitStack() {
    // Nested visits push onto this one vector and may reallocate it, so a visit must hold indices
    // into it, not references to its elements.
    static std::vector<RefPtr<Node>> stack;
    return stack;
}

Scheduler& scheduler() {
    return *Director::getInstance()->getScheduler();
}
ActionManager& actions() {
    return *Director::getInstance()->getActionManager();
}
} // namespace

Node::Node() = default;

RefPtr<Node> Node::create() {
    return createObject<Node>();
}

// A child may survive if someone else holds a reference, and its m_parent would then dangle.
Node::~Node() {
    // Children outlive nothing of ours: detach them first so they do not point back.
    for (auto& child : m_children) {
        child->m_parent = nullptr;
    }
    g_treeVersion += m_children.empty() ? 0 : 1;
    // A node may be destroyed after the director has gone, so the director is looked up without
    // being created. Its managers know this node by address and must forget it before the memory
    // is reused.
    if (Director* director = Director::getInstanceIfExists()) {
        director->getActionManager()->removeAllActionsFromTarget(this);
        director->getScheduler()->unscheduleAllForTarget(this);
        director->getEventDispatcher()->removeEventListenersForTarget(this);
    }
}

// The parent takes a reference. The child must have no parent yet; besides the asserts, a null
// child, an attached child or the node itself is ignored.
void Node::addChild(Node* child, int localZOrder, int tag) {
    assert(child && "addChild: null child");
    assert((!child || !child->m_parent) && "addChild: child already has a parent");
    if (!child || child->m_parent || child == this) {
        return;
    }
    child->m_localZOrder = localZOrder;
    child->m_tag = tag;
    child->m_orderOfArrival = g_nextArrival++;
    child->m_parent = this;
    m_children.emplace_back(child);
    m_childrenDirty = true;
    noteTreeChange(*child);
    // The child is fully linked by now, so its hooks can reach the parent and scene. Under a
    // parent that is not running, they wait for the parent's own onEnter().
    if (m_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// Const because it changes only the mutable order, not which children there are. Children given as
// (z, arrival) of (1, 5), (0, 6), (0, 4) end up as (0, 4), (0, 6), (1, 5).
void Node::sortChildrenIfNeeded() const {
    if (!m_childrenDirty) {
        return;
    }
    // Arrival numbers are unique, so the order is total and a plain sort (which, unlike a stable
    // one, needs no buffer) gives the same result.
    std::sort(m_children.begin(), m_children.end(), [](const RefPtr<Node>& a, const RefPtr<Node>& b) {
        if (a->m_localZOrder != b->m_localZOrder) {
            return a->m_localZOrder < b->m_localZOrder;
        }
        return a->m_orderOfArrival < b->m_orderOfArrival;
    });
    m_childrenDirty = false;
}

// Returns the live list, not a copy: adding or removing a child while iterating over it
// invalidates the iterators.
const std::vector<RefPtr<Node>>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return m_children;
}

// Looks at direct children only. When several share the tag, the first in z order wins.
Node* Node::getChildByTag(int tag) const {
    for (const auto& c : getChildren()) {
        if (c->m_tag == tag) {
            return c.get();
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (const auto& c : getChildren()) {
        if (c->m_name == name) {
            return c.get();
        }
    }
    return nullptr;
}

std::uint64_t Node::getTreeVersion() {
    return g_treeVersion;
}

// Adding, removing or reordering a childless node without bound listeners leaves the version
// alone, so such changes do not make users of getTreeVersion() redo their work.
void Node::noteTreeChange(const Node& node) {
    if (!node.m_children.empty() || node.m_boundListeners > 0) {
        ++g_treeVersion;
    }
}

// Climbs to the root, which may be this node itself. Null when the root is not a Scene, as in a
// detached subtree.
Scene* Node::getScene() const {
    const Node* n = this;
    while (n->m_parent) {
        n = n->m_parent;
    }
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// The exit hooks and cleanup run while the child is still linked, so they can still reach the
// parent. Without cleanup, its actions and callbacks stay registered but paused, and resume when
// it enters again.
void Node::removeChild(Node* child, bool cleanupChild) {
    if (!child || child->m_parent != this) {
        return;
    }
    RefPtr<Node> keep(child); // alive through its exit hooks
    if (m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanupChild) {
        child->cleanup();
    }
    child->m_parent = nullptr;
    // Searched after the hooks, since they may have changed the list and made an earlier position
    // stale. Erasing keeps the remaining order, so no new sort is needed.
    auto it = std::find_if(m_children.begin(), m_children.end(),
                           [child](const RefPtr<Node>& c) { return c.get() == child; });
    if (it != m_children.end()) {
        m_children.erase(it);
    }
    noteTreeChange(*child);
}

// An unknown tag gives null, which removeChild ignores.
void Node::removeChildByTag(int tag, bool cleanupChild) {
    removeChild(getChildByTag(tag), cleanupChild);
}

void Node::removeAllChildren(bool cleanupChildren) {
    // A copy, because removeChild erases from m_children. A child that a sibling's hook has
    // already removed fails the parent check there and is skipped.
    std::vector<RefPtr<Node>> children = m_children;
    for (auto& c : children) {
        removeChild(c.get(), cleanupChildren);
    }
}

void Node::removeFromParent(bool cleanupSelf) {
    if (m_parent) {
        // May drop the last reference to this node, so nothing may touch its members after this
        // call.
        m_parent->removeChild(this, cleanupSelf);
    }
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (child && child->m_parent == this) {
        child->setLocalZOrder(localZOrder);
    }
}

// A real change also gives a new arrival number, which puts the node behind its new siblings of
// equal z. Setting the same value keeps its place.
void Node::setLocalZOrder(int z) {
    if (m_localZOrder == z) {
        return;
    }
    m_localZOrder = z;
    noteTreeChange(*this);
    if (m_parent) {
        m_orderOfArrival = g_nextArrival++;
        m_parent->m_childrenDirty = true;
    }
}

// Moves the anchor to the origin, scales, rotates, then moves to the position. With anchor (50,
// 50), scale 2, rotation 90 and position (200, 100), the local point (60, 50) goes to (10, 0),
// (20, 0), (0, -20) and finally (200, 80).
AffineTransform Node::getNodeToParentTransform() const {
    const Vec2 anchor = getAnchorPointInPoints();
    AffineTransform t = AffineTransform::translation(-anchor.x, -anchor.y);
    if (m_scaleX != 1.f || m_scaleY != 1.f) {
        t = t.then(AffineTransform::scaling(m_scaleX, m_scaleY));
    }
    if (m_rotation != 0.f) {
        // Clockwise degrees in a y-up frame.
        t = t.then(AffineTransform::rotation(-m_rotation * std::numbers::pi_v<float> / 180.f));
    }
    return t.then(AffineTransform::translation(m_position.x, m_position.y));
}

// Built afresh on each call by walking up the parents, so the cost grows with depth but no cached
// value can go stale.
AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = m_parent; p; p = p->m_parent) {
        t = t.then(p->getNodeToParentTransform());
    }
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverted();
}

Vec2 Node::convertToNodeSpace(const Vec2& world) const {
    return getWorldToNodeTransform().apply(world);
}
Vec2 Node::convertToWorldSpace(const Vec2& local) const {
    return getNodeToWorldTransform().apply(local);
}
// Measures from the anchor instead of the node's origin: with the anchor at (50, 50), the node
// point (60, 50) comes out as (10, 0).
Vec2 Node::convertToNodeSpaceAR(const Vec2& world) const {
    return convertToNodeSpace(world) - getAnchorPointInPoints();
}
Vec2 Node::convertToWorldSpaceAR(const Vec2& local) const {
    return convertToWorldSpace(local + getAnchorPointInPoints());
}

// Covers this node's own content size; children reaching beyond it do not count.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0.f, 0.f, m_contentSize.width, m_contentSize.height));
}

Rect Node::getBoundingBoxInWorld() const {
    return getNodeToWorldTransform().apply(Rect(0.f, 0.f, m_contentSize.width, m_contentSize.height));
}

// Computed like visit() computes it (own value times what the parent displays, if the parent
// cascades), so a query and the drawn pixels never differ by a rounding step.
std::uint8_t Node::getDisplayedOpacity() const {
    // A parent that does not cascade counts as 255, which also shuts out everything above it.
    const unsigned parent =
        m_parent && m_parent->isCascadeOpacityEnabled() ? m_parent->getDisplayedOpacity() : 255u;
    // Multiplied as unsigned and rounded down: 128 under a parent at 128 gives 16384 / 255 = 64.
    return static_cast<std::uint8_t>(unsigned(getOpacity()) * parent / 255u);
}

Color3B Node::getDisplayedColor() const {
    const Color3B parent =
        m_parent && m_parent->isCascadeColorEnabled() ? m_parent->getDisplayedColor() : Color3B::white();
    const Color3B& c = getColor();
    return Color3B(static_cast<std::uint8_t>(unsigned(c.r) * parent.r / 255u),
                   static_cast<std::uint8_t>(unsigned(c.g) * parent.g / 255u),
                   static_cast<std::uint8_t>(unsigned(c.b) * parent.b / 255u));
}

// Marked running and resumed before the children enter, so a child added from one of their hooks
// is entered by addChild at once.
void Node::onEnter() {
    m_running = true;
    resume();
    std::vector<RefPtr<Node>> children = getChildren();
    for (auto& c : children) {
        // A sibling's hook may have removed this child, or removed and added it again, in which
        // case it has already entered.
        if (c->m_parent == this && !c->m_running) {
            c->onEnter();
        }
    }
}

void Node::onEnterTransitionDidFinish() {
    std::vector<RefPtr<Node>> children = getChildren();
    for (auto& c : children) {
        if (c->m_parent == this) {
            c->onEnterTransitionDidFinish();
        }
    }
}

void Node::onExitTransitionDidStart() {
    std::vector<RefPtr<Node>> children = getChildren();
    for (auto& c : children) {
        if (c->m_parent == this) {
            c->onExitTransitionDidStart();
        }
    }
}

// The reverse of onEnter: children leave first, while this node still counts as running. Pausing
// keeps callbacks and actions registered for a later onEnter.
void Node::onExit() {
    std::vector<RefPtr<Node>> children = getChildren();
    for (auto& c : children) {
        if (c->m_parent == this && c->m_running) {
            c->onExit();
        }
    }
    pause();
    m_running = false;
}

// Takes down the whole subtree, running or not. Without it, a removed node keeps its actions,
// callbacks and listeners until it is destroyed.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    std::vector<RefPtr<Node>> children = m_children;
    for (auto& c : children) {
        c->cleanup();
    }
}

void Node::scheduleUpdate(int priority) {
    // The callback holds a bare `this`, which the destructor makes good by unscheduling. A node
    // that is not running starts paused, and the resume() in onEnter sets it going.
    scheduler().scheduleUpdate(
        this, priority, [this](float dt) { update(dt); }, !m_running || m_paused);
}

void Node::unscheduleUpdate() {
    scheduler().unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(Scheduler::Callback callback, float interval, const std::string& key) {
    scheduler().schedule(std::move(callback), this, interval, Scheduler::kRepeatForever, 0.f,
                         !m_running || m_paused, key);
}

void Node::schedule(Scheduler::Callback callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    scheduler().schedule(std::move(callback), this, interval, repeat, delay, !m_running || m_paused, key);
}

void Node::scheduleOnce(Scheduler::Callback callback, float delay, const std::string& key) {
    // Interval 0 and no repeats: a single call once the delay has passed.
    scheduler().schedule(std::move(callback), this, 0.f, 0, delay, !m_running || m_paused, key);
}

void Node::unschedule(const std::string& key) {
    scheduler().unschedule(key, this);
}
void Node::unscheduleAllCallbacks() {
    scheduler().unscheduleAllForTarget(this);
}
bool Node::isScheduled(const std::string& key) const {
    return scheduler().isScheduled(key, this);
}

// Affects this node alone; its children keep running.
void Node::pause() {
    m_paused = true;
    scheduler().pauseTarget(this);
    actions().pauseTarget(this);
}

void Node::resume() {
    m_paused = false;
    scheduler().resumeTarget(this);
    actions().resumeTarget(this);
}

Action* Node::runAction(Action* action) {
    assert(action && "runAction: null action");
    if (!action) {
        return nullptr;
    }
    // An action given before the node enters waits paused, so it does not run down unseen.
    actions().addAction(action, this, !m_running || m_paused);
    return action;
}

void Node::stopAllActions() {
    actions().removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* action) {
    actions().removeAction(action);
}
void Node::stopActionByTag(int tag) {
    actions().removeActionByTag(tag, this);
}
void Node::stopAllActionsByTag(int tag) {
    actions().removeAllActionsByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return actions().getActionByTag(tag, this);
}
std::size_t Node::getNumberOfRunningActions() const {
    return actions().getNumberOfRunningActionsInTarget(this);
}

// The transform is always handed down. Opacity and colour become 255 and white when not cascaded,
// which leave a child's own values unchanged when multiplied.
VisitState Node::childState(const DrawState& mine) const {
    VisitState s;
    s.parentToWorld = mine.nodeToWorld;
    s.parentOpacity = isCascadeOpacityEnabled() ? mine.opacity : 255;
    s.parentColor = isCascadeColorEnabled() ? mine.color : Color3B::white();
    return s;
}

// A hidden node returns before anything else, so its whole subtree is left out. Otherwise children
// with negative z are drawn first, then this node, then the rest.
void Node::visit(DrawList& list, const VisitState& parent) {
    if (!isVisible()) {
        return;
    }
    DrawState mine;
    mine.nodeToWorld = getNodeToParentTransform().then(parent.parentToWorld);
    mine.opacity = static_cast<std::uint8_t>(unsigned(getOpacity()) * parent.parentOpacity / 255u);
    const Color3B& c = getColor();
    mine.color = Color3B(static_cast<std::uint8_t>(unsigned(c.r) * parent.parentColor.r / 255u),
                         static_cast<std::uint8_t>(unsigned(c.g) * parent.parentColor.g / 255u),
                         static_cast<std::uint8_t>(unsigned(c.b) * parent.parentColor.b / 255u));
    const VisitState forChildren = childState(mine);

    // The children are walked over a snapshot, so a draw() or visit() that adds, removes or
    // reorders children cannot make the walk skip or repeat one: a child removed meanwhile is
    // not drawn, one added meanwhile is drawn from the next frame on.
    sortChildrenIfNeeded();
    std::vector<RefPtr<Node>>& stack = visitStack();
    const std::size_t first = stack.size();
    stack.insert(stack.end(), m_children.begin(), m_children.end());
    const std::size_t end = stack.size();
    // The split is found before anything is drawn, so a z change during the walk does not move
    // this node's own draw. For z orders -1, 0, 2 it is first + 1.
    std::size_t firstNonNegative = first;
    while (firstNonNegative < end && stack[firstNonNegative]->m_localZOrder < 0) {
        ++firstNonNegative;
    }
    for (std::size_t i = first; i < end; ++i) {
        if (i == firstNonNegative) {
            draw(list, mine);
        }
        Node* child = stack[i].get(); // kept alive by the snapshot (the stack only grows above it)
        if (child->m_parent == this) {
            visitChild(*child, list, forChildren);
        }
    }
    // No child had a z of 0 or more, or there were no children, so the loop never reached this
    // node's own draw.
    if (firstNonNegative == end) {
        draw(list, mine);
    }
    // Drops this visit's references and leaves the entries of the enclosing visits in place.
    stack.resize(first);
}

void Node::draw(DrawList&, const DrawState&) {}

// Calls `fn` in the order visit() draws, but includes hidden nodes and walks the live list instead
// of a snapshot.
void Node::walkInDrawOrder(const std::function<void(Node*)>& fn) {
    sortChildrenIfNeeded();
    std::size_t i = 0;
    for (; i < m_children.size() && m_children[i]->m_localZOrder < 0; ++i) {
        // Held by a reference, so the child stays alive even if `fn` removes it from this node.
        RefPtr<Node> child = m_children[i];
        child->walkInDrawOrder(fn);
    }
    fn(this);
    for (; i < m_children.size(); ++i) {
        RefPtr<Node> child = m_children[i];
        child->walkInDrawOrder(fn);
    }
}

} // namespace engine
