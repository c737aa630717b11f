/*
 * Builds and places nodes, walks subtrees to switch settings, measures boxes and imitates finger
 * presses. The ready-made nodes all go through placeAtOrigin, and the recursive switches all share
 * forSubtree, differing only in the call they pass. Both press functions take a touch id and a
 * screen point from fingerAt; one dispatches the touch immediately, the other queues it on the
 * director.
 */
#include "framework/ZFNodeUtils.h"

#include <utility>

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"

#include <cassert>
#include <functional>

namespace zanfir {
namespace {

// Calls fn on `node` and then on its descendants, depth first. Each child list is copied first,
// so fn may change the tree it walks.
void forSubtree(engine::Node* node, const std::function<void(engine::Node*)>& fn) {
    if (!node) {
        return;
    }
    fn(node);
    // Read after fn has run on the node, so children that fn adds are visited too. The copied
    // references keep each child alive even if fn detaches it.
    const std::vector<engine::RefPtr<engine::Node>> children = node->getChildren();
    for (const auto& child : children) {
        forSubtree(child.get(), fn);
    }
}

} // namespace

engine::Size ZFNodeUtils::getWinSize() {
    return engine::Director::getInstance()->getVisibleSize();
}

void ZFNodeUtils::placeAtOrigin(engine::Node* node, const engine::Size& size) {
    assert(node && "placeAtOrigin: null node");
    if (!node) {
        return;
    }
    node->setAnchorPoint(engine::Vec2());
    node->setPosition(engine::Vec2());
    node->setContentSize(size);
}

engine::RefPtr<engine::Node> ZFNodeUtils::createZeroSizeNode() {
    return createZeroSizeNode(engine::Node::create());
}

engine::RefPtr<engine::Node> ZFNodeUtils::createWinSizeNode() {
    return createWinSizeNode(engine::Node::create());
}

engine::RefPtr<engine::Widget> ZFNodeUtils::createTouchNode() {
    auto widget = createWinSizeNode(engine::Widget::create());
    widget->setTouchEnabled(true);
    return widget;
}

bool ZFNodeUtils::hasVisibleParents(const engine::Node* node) {
    if (!node) {
        return false;
    }
    // Starts at the node itself, so a hidden node fails before its ancestors are looked at.
    for (const engine::Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible()) {
            return false;
        }
    }
    return true;
}

engine::Rect ZFNodeUtils::getBoundingBoxInWorld(const engine::Node* node, float scaleX, float scaleY) {
    assert(node && "getBoundingBoxInWorld: null node");
    if (!node) {
        return {};
    }
    engine::Vec2 p = node->getPosition();
    // Outside a running scene, or without a parent, the position is used as it stands, in the
    // parent's coordinates.
    if (node->isRunning() && node->getParent()) {
        p = node->getParent()->convertToWorldSpace(p);
    }
    // Moves from the anchor point to the box's lower left corner, from which the centre is
    // measured.
    p -= node->getAnchorPointInPoints();
    engine::Size s = node->getContentSize();
    const engine::Vec2 centre = p + engine::Vec2(s.width, s.height) * 0.5f;
    s = engine::Size(s.width * scaleX, s.height * scaleY);
    // With the corner at (10, 20), size 100 x 50 and scale 2, the centre is (60, 45) and the
    // result is 200 x 100 from (-40, -5).
    return engine::Rect(centre - engine::Vec2(s.width, s.height) * 0.5f, s);
}

engine::RefPtr<engine::Animation> ZFNodeUtils::createAnimation(const std::vector<std::string>& files,
                                                               float delay) {
    return engine::Animation::createWithFiles(files, delay);
}

void ZFNodeUtils::recursivePause(engine::Node* node) {
    forSubtree(node, [](engine::Node* n) { n->pause(); });
}

void ZFNodeUtils::recursiveResume(engine::Node* node) {
    forSubtree(node, [](engine::Node* n) { n->resume(); });
}

void ZFNodeUtils::recursiveCascadeOpacityEnabled(engine::Node* node, bool enabled) {
    forSubtree(node, [enabled](engine::Node* n) { n->setCascadeOpacityEnabled(enabled); });
}

void ZFNodeUtils::recursiveCascadeColorEnabled(engine::Node* node, bool enabled) {
    forSubtree(node, [enabled](engine::Node* n) { n->setCascadeColorEnabled(enabled); });
}

namespace {

// A touch id of the presses' own and the centre of `node` on screen.
std::pair<int, engine::Vec2> fingerAt(const engine::Node* node) {
    // Ids of their own, well away from real fingers (the mouse is 0, fingers count up from 1).
    constexpr int kFirstPressId = 1000;
    constexpr int kPressIdCount = 1000;
    // Shared by both kinds of press. Ids run from 1000 to 1999 and then start again, so presses
    // close together get different ids.
    static int nextId = 0;
    const int id = kFirstPressId + nextId;
    nextId = (nextId + 1) % kPressIdCount;
    const engine::Size size = node->getContentSize();
    return {id, node->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f))};
}

} // namespace

void ZFNodeUtils::pressLikeAFinger(const engine::Node* node) {
    assert(node && "pressLikeAFinger: no node");
    if (!node) {
        return;
    }
    // Id and point are taken once, before any handler runs. Both events therefore match, and the
    // node is not touched again even if the touch going down moves or removes it.
    const auto [id, at] = fingerAt(node);
    engine::EventDispatcher* input = engine::Director::getInstance()->getEventDispatcher();
    input->touchBegan(id, at);
    input->touchEnded(id, at);
}

void ZFNodeUtils::queuePressLikeAFinger(const engine::Node* node) {
    assert(node && "queuePressLikeAFinger: no node");
    if (!node) {
        return;
    }
    // The point is fixed at the time of queueing; a node that moves before the dispatch is not
    // followed.
    const auto [id, at] = fingerAt(node);
    engine::Director* director = engine::Director::getInstance();
    director->queueInput(engine::InputEvent::touch(engine::InputEvent::Kind::TouchBegan, id, at));
    director->queueInput(engine::InputEvent::touch(engine::InputEvent::Kind::TouchEnded, id, at));
}

} // namespace zanfir
