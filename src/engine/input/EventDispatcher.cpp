/*
 * Delivers touches, keys and custom events to registered listeners, those drawn on top before
 * those beneath. Adding or removing a listener only marks the kept order of each event type stale;
 * the next dispatch has ordered() rebuild it through reorder() and orderBound() when needed.
 * forEachOrdered() then walks a snapshot of the active listeners, so callbacks may add or remove
 * listeners. Touches take a second path after their start: touchBegan() records which listeners
 * claimed the touch, and moves and ends go straight to those.
 */
#include "engine/input/EventDispatcher.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cassert>
#include <functional>

namespace engine {

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    assert(listener && node && !listener->m_registered);
    // Repeats the assert's conditions so that a build without asserts ignores the call instead of
    // registering a listener twice.
    if (!listener || !node || listener->m_registered) {
        return;
    }
    listener->m_node = node;
    // Paired with the decrement in unbind(); each way of dropping a single listener or a group
    // must go through it to keep the count right.
    ++node->m_boundListeners;
    listener->m_fixedPriority = 0;
    listener->m_registered = true;
    listener->m_order = m_nextOrder++;
    m_listeners.emplace_back(listener);
    forgetOrders();
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    // Priority 0 is refused because it is the value bound listeners carry: fixed ones run either
    // before them (negative) or after them (positive).
    assert(listener && priority != 0 && !listener->m_registered);
    if (!listener || priority == 0 || listener->m_registered) {
        return;
    }
    listener->m_node = nullptr;
    listener->m_fixedPriority = priority;
    listener->m_registered = true;
    listener->m_order = m_nextOrder++;
    m_listeners.emplace_back(listener);
    forgetOrders();
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->m_registered) {
        return;
    }
    // If the list held the last reference, the listener is destroyed on return, not while the list
    // is being rearranged.
    RefPtr<EventListener> keep(listener);
    // A dispatch already under way still has the listener in its snapshot; this flag is what makes
    // it skip the call.
    listener->m_registered = false;
    unbind(*listener);
    std::erase_if(m_listeners, [listener](const RefPtr<EventListener>& l) { return l.get() == listener; });
    forgetOrders();
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    // Holds the listeners past the erase, so that their flags and node counts can be updated and
    // none is destroyed inside the predicate.
    std::vector<RefPtr<EventListener>> removed;
    std::erase_if(m_listeners, [&](const RefPtr<EventListener>& l) {
        if (l->m_node == node) {
            removed.push_back(l);
            return true;
        }
        return false;
    });
    for (auto& l : removed) {
        l->m_registered = false;
        unbind(*l);
    }
    if (!removed.empty()) {
        forgetOrders();
    }
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    std::vector<RefPtr<EventListener>> removed;
    std::erase_if(m_listeners, [&](const RefPtr<EventListener>& l) {
        // The type test must come first, as the cast is valid only for custom listeners.
        if (l->getType() == EventListener::Type::Custom &&
            static_cast<const CustomListener*>(l.get())->getEventName() == eventName) {
            removed.push_back(l);
            return true;
        }
        return false;
    });
    for (auto& l : removed) {
        l->m_registered = false;
        unbind(*l);
    }
    if (!removed.empty()) {
        forgetOrders();
    }
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<RefPtr<EventListener>> removed;
    removed.swap(m_listeners);
    // The nodes are not asked: this runs as the director goes, when some may be gone. A count
    // left too high only makes the kept order be worked out more often.
    for (auto& l : removed) {
        l->m_registered = false;
        l->m_node = nullptr;
    }
    forgetOrders();
    // Touches under way are dropped without a cancelled call; later moves and ends of their ids
    // find no entry and do nothing.
    m_touches.clear();
}

// A listener without a node needs only to be registered and enabled; a bound one also follows its
// node's running and paused state. It is asked when the snapshot is made and again before a call,
// since an earlier callback may have changed the answer.
bool EventDispatcher::isListenerActive(const EventListener* listener) const {
    if (!listener->m_registered || !listener->m_enabled) {
        return false;
    }
    const Node* node = listener->m_node;
    return !node || (node->isRunning() && !node->isPaused());
}

void EventDispatcher::unbind(EventListener& listener) {
    if (listener.m_node) {
        --listener.m_node->m_boundListeners;
        listener.m_node = nullptr;
    }
}

// Only marks, so adding many listeners in a row costs one rebuild per type at its next dispatch.
void EventDispatcher::forgetOrders() {
    for (Order& order : m_orders) {
        order.valid = false;
    }
}

void EventDispatcher::ordered(EventListener::Type type, std::vector<RefPtr<EventListener>>& out) {
    out.clear();
    // An overlay on screen takes the player's input: nothing outside it hears touches or keys.
    const bool overlayOnly =
        type != EventListener::Type::Custom && m_overlay && m_overlay->getChildrenCount() > 0;
    Order& order = m_orders[static_cast<std::size_t>(type)];
    // A transition's scenes draw in an order the tree does not show: worked out every time.
    const bool walked = m_scene && m_scene->drawsChildrenItsOwnWay();
    // An order is reused only while the listeners, the overlay state and the tree version are all
    // the same as when it was made.
    if (walked || !order.valid || order.overlayOnly != overlayOnly || order.treeVersion != Node::getTreeVersion()) {
        reorder(type, overlayOnly, order);
        order.valid = !walked;
    }
    // Activity is filtered here and not in reorder(), so pausing a node or disabling a listener
    // needs no new order. The references in `out` keep the listeners alive through the dispatch.
    for (EventListener* l : order.listeners) {
        if (isListenerActive(l)) {
            out.emplace_back(l);
        }
    }
}

void EventDispatcher::reorder(EventListener::Type type, bool overlayOnly, Order& order) {
    order.overlayOnly = overlayOnly;
    order.treeVersion = Node::getTreeVersion();
    order.listeners.clear();
    m_fixedScratch.clear();
    m_boundScratch.clear();
    // Inactive listeners are ordered too: the order is total (ties go by registration), so the
    // active ones come out as if they had been ordered alone.
    for (const auto& l : m_listeners) {
        if (l->getType() != type) {
            continue;
        }
        // A fixed-priority listener has no node and so counts as outside: while the overlay is
        // shown it hears no touches or keys.
        if (overlayOnly && !isInOverlay(l->m_node)) {
            continue;
        }
        if (l->m_node) {
            // The third value is the place in registration order, which breaks ties later because
            // std::sort is not stable.
            m_boundScratch.push_back({l->m_node, l.get(), m_boundScratch.size(), 0, 0, 0});
        } else {
            m_fixedScratch.push_back(l.get());
        }
    }
    // By priority, equal ones in registration order: an insertion sort is stable without the
    // temporary buffer std::stable_sort takes, and the list is short.
    for (std::size_t i = 1; i < m_fixedScratch.size(); ++i) {
        for (std::size_t j = i;
             j > 0 && m_fixedScratch[j - 1]->m_fixedPriority > m_fixedScratch[j]->m_fixedPriority; --j) {
            std::swap(m_fixedScratch[j - 1], m_fixedScratch[j]);
        }
    }
    if (!m_boundScratch.empty()) {
        orderBound(overlayOnly);
    }
    // Negative priorities, then bound listeners, then positive ones: priorities 3 and -5 with a
    // bound listener A give -5, A, 3.
    auto firstPositive = std::find_if(m_fixedScratch.begin(), m_fixedScratch.end(),
                                      [](const EventListener* l) { return l->m_fixedPriority > 0; });
    order.listeners.insert(order.listeners.end(), m_fixedScratch.begin(), firstPositive);
    for (const BoundEntry& e : m_boundScratch) {
        order.listeners.push_back(e.listener);
    }
    order.listeners.insert(order.listeners.end(), firstPositive, m_fixedScratch.end());
}

// Requires m_boundScratch sorted by node address. The index advances for each node visited, bound
// or not, and several listeners on one node share it.
void EventDispatcher::noteDrawIndex(const Node* node) {
    const std::size_t index = m_nextDrawIndex++;
    auto it = std::lower_bound(
        m_boundScratch.begin(), m_boundScratch.end(), node,
        [](const BoundEntry& e, const Node* n) { return std::less<const Node*>()(e.node, n); });
    for (; it != m_boundScratch.end() && it->node == node; ++it) {
        it->drawIndex = index;
    }
}

bool EventDispatcher::drawPath(const Node* node, std::vector<std::uint32_t>& path) const {
    // Built from the node up, then turned round. The node itself draws after its children
    // below zero: 2k for k such children; a child at index i of its parent's draw order is 2i + 1.
    const std::size_t start = path.size();
    const auto selfSlot = [](const Node* n) {
        const auto& children = n->getChildren();
        std::uint32_t below = 0;
        // Stops at the first child that is not below zero, so it relies on the children being
        // sorted by z order.
        while (below < children.size() && children[below]->getLocalZOrder() < 0) {
            ++below;
        }
        // For a parent with children at z -1 and 2, the slots are 1 for the first child, 2 for the
        // parent itself and 3 for the second child, which is the order they draw in. Own slots are
        // even and child slots odd, so a node's path is never the beginning of a descendant's.
        return 2 * below;
    };
    path.push_back(selfSlot(node));
    const Node* n = node;
    for (; n->getParent(); n = n->getParent()) {
        const auto& siblings = n->getParent()->getChildren();
        std::uint32_t i = 0;
        while (i < siblings.size() && siblings[i].get() != n) {
            ++i;
        }
        path.push_back(2 * i + 1);
    }
    // The overlay draws above the scene; a node under neither is not drawn.
    if (n == m_overlay) {
        path.push_back(1);
    } else if (n == m_scene) {
        path.push_back(0);
    } else {
        // Removes the partial path, leaving the shared buffer as it was for the next node.
        path.resize(start);
        return false;
    }
    std::reverse(path.begin() + static_cast<std::ptrdiff_t>(start), path.end());
    return true;
}

void EventDispatcher::orderBound(bool overlayOnly) {
    // A transition draws its two scenes its own way: the tree is walked as it draws.
    if (m_scene && m_scene->drawsChildrenItsOwnWay()) {
        // Sorted by node, the entries of each drawn node are found by a binary search; nodes not
        // drawn keep index 0 and come last.
        std::sort(m_boundScratch.begin(), m_boundScratch.end(), [](const BoundEntry& a, const BoundEntry& b) {
            return std::less<const Node*>()(a.node, b.node);
        });
        m_nextDrawIndex = 1;
        if (!overlayOnly) {
            m_scene->walkInDrawOrder([this](Node* n) { noteDrawIndex(n); });
        }
        // Walked after the scene, so overlay nodes get higher indices and their listeners come
        // first in the descending sort below.
        if (m_overlay) {
            m_overlay->walkInDrawOrder([this](Node* n) { noteDrawIndex(n); });
        }
        std::sort(m_boundScratch.begin(), m_boundScratch.end(), [](const BoundEntry& a, const BoundEntry& b) {
            return a.drawIndex != b.drawIndex ? a.drawIndex > b.drawIndex : a.position < b.position;
        });
        return;
    }
    // Otherwise each bound node's place in the draw order is its path from the root, compared
    // slot by slot: far cheaper than walking the whole tree for a handful of listeners.
    m_pathScratch.clear();
    for (BoundEntry& e : m_boundScratch) {
        e.pathStart = m_pathScratch.size();
        const bool drawn = drawPath(e.node, m_pathScratch); // outside the overlay: filtered out already
        e.pathEnd = drawn ? m_pathScratch.size() : e.pathStart;
        // Here only a flag that puts nodes under neither root last; the order among drawn nodes
        // comes from their paths.
        e.drawIndex = drawn ? 1 : 0;
    }
    // Taken once all paths are in, because growing the buffer may move it; the entries store
    // offsets for the same reason.
    const std::uint32_t* paths = m_pathScratch.data();
    std::sort(m_boundScratch.begin(), m_boundScratch.end(), [paths](const BoundEntry& a, const BoundEntry& b) {
        if (a.drawIndex != b.drawIndex) {
            return a.drawIndex > b.drawIndex; // drawn ones first
        }
        // Later in draw order first: on top, hears first.
        const bool aLater = std::lexicographical_compare(paths + b.pathStart, paths + b.pathEnd,
                                                         paths + a.pathStart, paths + a.pathEnd);
        const bool bLater = std::lexicographical_compare(paths + a.pathStart, paths + a.pathEnd,
                                                         paths + b.pathStart, paths + b.pathEnd);
        // Both are false for listeners on the same node, or both not drawn, and registration order
        // then decides.
        if (aLater != bLater) {
            return aLater;
        }
        return a.position < b.position;
    });
}

// The overlay node counts as inside itself, and a null node gives false.
bool EventDispatcher::isInOverlay(const Node* node) const {
    for (; node; node = node->getParent()) {
        if (node == m_overlay) {
            return true;
        }
    }
    return false;
}

// The outermost dispatch reuses the member list and its storage. One started from inside a
// callback gets a local list, since the member is still being walked. `fn` returns false to stop
// the walk.
template <class Fn> void EventDispatcher::forEachOrdered(EventListener::Type type, Fn&& fn) {
    std::vector<RefPtr<EventListener>> nested;
    std::vector<RefPtr<EventListener>>& list = m_dispatchDepth == 0 ? m_snapshot : nested;
    ++m_dispatchDepth;
    ordered(type, list);
    for (const auto& l : list) {
        if (!fn(l.get())) {
            break;
        }
    }
    list.clear(); // the snapshot holds no listener alive past its dispatch
    // Lowered only after the list is emptied, so a dispatch set off by a listener's destruction
    // there does not use the same list.
    --m_dispatchDepth;
}

std::vector<EventDispatcher::ActiveTouch>::iterator EventDispatcher::findTouch(int id) {
    return std::find_if(m_touches.begin(), m_touches.end(),
                        [id](const ActiveTouch& t) { return t.id == id; });
}

// Emptied first so that no listener is kept alive, then the larger of the two buffers is kept as
// the spare.
void EventDispatcher::recycleClaimers(std::vector<RefPtr<TouchListener>>& claimers) {
    claimers.clear();
    if (m_spareClaimers.capacity() < claimers.capacity()) {
        m_spareClaimers.swap(claimers);
    }
}

void EventDispatcher::touchBegan(int id, Vec2 location) {
    if (!m_inputEnabled) {
        return;
    }
    // A touch id that begins again without having ended is cancelled first, so its old claimers
    // are told and each id has one entry.
    if (findTouch(id) != m_touches.end()) {
        endTouch(id, location, true);
    }
    RefPtr<Touch> touch;
    // A count of 1 means no one but the dispatcher holds the old touch, so resetting it cannot
    // change an object a listener kept.
    if (m_spareTouch && m_spareTouch->getReferenceCount() == 1) {
        touch = std::move(m_spareTouch);
        touch->reset(id, location);
    } else {
        touch = RefPtr<Touch>(new Touch(id, location));
    }
    // Entered before the callbacks run, so that one of them can already move or end this touch.
    m_touches.push_back({id, touch, {}});
    std::vector<RefPtr<TouchListener>> claimers;
    claimers.swap(m_spareClaimers);
    forEachOrdered(EventListener::Type::TouchOneByOne, [&](EventListener* l) {
        auto* tl = static_cast<TouchListener*>(l);
        // A listener that declines lets the touch pass on; one that claims it ends the walk only
        // if it swallows.
        if (!isListenerActive(tl) || !tl->onTouchBegan) {
            return true;
        }
        auto began = tl->onTouchBegan; // the listener may be removed while it runs
        if (began(touch.get())) {
            claimers.emplace_back(tl);
            return !tl->m_swallow;
        }
        return true;
    });
    auto it = findTouch(id);
    // A callback may have ended this touch or begun another with the same id. Comparing the Touch
    // object tells the difference, and the claimers are then dropped.
    if (it != m_touches.end() && it->touch == touch && !claimers.empty()) {
        it->claimers.swap(claimers);
    } else if (it != m_touches.end() && it->touch == touch) {
        // A touch nobody claimed is forgotten, so its later moves and end return at the lookup.
        m_touches.erase(it);
    }
    recycleClaimers(claimers);
    recycleTouch(std::move(touch));
}

void EventDispatcher::recycleTouch(RefPtr<Touch> touch) {
    // The parameter's own reference is the one counted, so a touch still in m_touches or kept by a
    // listener is not recycled.
    if (touch && touch->getReferenceCount() == 1) {
        m_spareTouch = std::move(touch);
    }
}

// Does not look at m_inputEnabled, so a touch that began before input was turned off still moves
// and ends for its claimers.
void EventDispatcher::touchMoved(int id, Vec2 location) {
    auto it = findTouch(id);
    if (it == m_touches.end()) {
        return;
    }
    RefPtr<Touch> touch = it->touch;
    touch->moveTo(location);
    // Copied because a callback may end the touch or begin another, either of which can invalidate
    // `it`.
    const auto claimers = it->claimers;
    for (const auto& l : claimers) {
        // Asks only for registration: a claimer whose node has been paused since the touch began
        // still follows it.
        if (l->m_registered && l->onTouchMoved) {
            auto moved = l->onTouchMoved;
            moved(touch.get());
        }
    }
}

void EventDispatcher::endTouch(int id, Vec2 location, bool cancelled) {
    auto it = findTouch(id);
    if (it == m_touches.end()) {
        return;
    }
    ActiveTouch active = std::move(*it);
    // Removed before the callbacks, so that ending the same id from inside one finds nothing and
    // beginning it makes a new entry.
    m_touches.erase(it);
    active.touch->moveTo(location);
    for (const auto& l : active.claimers) {
        if (!l->m_registered) {
            continue;
        }
        auto fn = cancelled ? l->onTouchCancelled : l->onTouchEnded;
        if (fn) {
            fn(active.touch.get());
        }
    }
    recycleClaimers(active.claimers);
    recycleTouch(std::move(active.touch));
}

void EventDispatcher::touchEnded(int id, Vec2 location) {
    endTouch(id, location, false);
}
void EventDispatcher::touchCancelled(int id, Vec2 location) {
    endTouch(id, location, true);
}

void EventDispatcher::keyPressed(KeyCode key) {
    if (!m_inputEnabled) {
        return;
    }
    forEachOrdered(EventListener::Type::Keyboard, [&](EventListener* l) {
        auto* kl = static_cast<KeyboardListener*>(l);
        if (isListenerActive(kl) && kl->onKeyPressed) {
            auto fn = kl->onKeyPressed;
            fn(key);
        }
        // Keys are not claimed: each active keyboard listener hears them, whatever the earlier
        // ones did.
        return true;
    });
}

void EventDispatcher::keyReleased(KeyCode key) {
    // A key let go while input is off is not reported later.
    if (!m_inputEnabled) {
        return;
    }
    forEachOrdered(EventListener::Type::Keyboard, [&](EventListener* l) {
        auto* kl = static_cast<KeyboardListener*>(l);
        if (isListenerActive(kl) && kl->onKeyReleased) {
            auto fn = kl->onKeyReleased;
            fn(key);
        }
        return true;
    });
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    forEachOrdered(EventListener::Type::Custom, [&](EventListener* l) {
        auto* cl = static_cast<CustomListener*>(l);
        // The kept order covers custom listeners of all names, so the name is matched here.
        // Neither m_inputEnabled nor the overlay holds custom events back.
        if (isListenerActive(cl) && cl->getEventName() == eventName) {
            cl->invoke(userData);
        }
        return true;
    });
}

} // namespace engine
