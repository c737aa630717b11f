#pragma once
// Delivers touches, keys and custom events to listeners. Dispatch goes over a snapshot taken
// when it starts, so a listener may add or remove listeners (itself included) while it is being
// called; removed listeners are not called again, added ones hear the next event. The order of
// each kind's listeners is kept from one dispatch to the next until a listener is added or
// removed, the scene or overlay changes, or the tree does (Node::getTreeVersion); which of
// them are active is asked at every dispatch.
// The dispatcher keeps registered listeners alive; the node a listener is bound to must remove
// its listeners before it dies (Node does so on cleanup and in its destructor).

#include "engine/input/EventListener.h"

#include <vector>

namespace engine {

class Scene;

class EventDispatcher {
public:
    static constexpr const char* kRendererRecreatedEvent = "event_renderer_recreated";

    EventDispatcher() = default;
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Binds the listener to `node` (scene-graph priority).
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // `priority` must not be 0 (reserved for node-bound listeners).
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();
    std::size_t getListenerCount() const { return m_listeners.size(); }

    // The scene whose nodes are asked for their draw order (the running scene).
    void setScene(Scene* scene) {
        m_scene = scene;
        forgetOrders();
    }
    // The parent of the director's overlay nodes. While it has children, touches and keys go
    // only to listeners bound to nodes below it, in its draw order.
    void setOverlay(Node* overlay) {
        m_overlay = overlay;
        forgetOrders();
    }

    // While off (the director turns it off for scene transitions, so that neither scene takes a
    // tap mid-fade), new touches and key presses and releases are dropped. Touches claimed
    // before still get their moved/ended/cancelled calls; custom events are always delivered.
    void setInputEnabled(bool enabled) { m_inputEnabled = enabled; }
    bool isInputEnabled() const { return m_inputEnabled; }

    // Touches in design coordinates. Began creates the touch; the rest refer to it by id.
    void touchBegan(int id, Vec2 location);
    void touchMoved(int id, Vec2 location);
    void touchEnded(int id, Vec2 location);
    void touchCancelled(int id, Vec2 location);
    // Touches that are down now.
    std::size_t getActiveTouchCount() const { return m_touches.size(); }

    void keyPressed(KeyCode key);
    void keyReleased(KeyCode key);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    bool isListenerActive(const EventListener* listener) const;

private:
    struct ActiveTouch {
        int id = 0;
        RefPtr<Touch> touch;
        std::vector<RefPtr<TouchListener>> claimers;
    };
    // A node-bound listener while the dispatch order is worked out.
    struct BoundEntry {
        const Node* node;
        EventListener* listener;
        std::size_t position; // among the bound listeners, in registration order
        std::size_t drawIndex;
        std::size_t pathStart; // its draw path in m_pathScratch
        std::size_t pathEnd;
    };
    // The registered listeners of one type in dispatch order, active or not, and what that
    // order was worked out from.
    struct Order {
        bool valid = false;
        bool overlayOnly = false;
        std::uint64_t treeVersion = 0;
        std::vector<EventListener*> listeners;
    };
    static constexpr std::size_t kTypeCount = 3;

    // Fills `out` with the active listeners of `type` in dispatch order: fixed < 0, node-bound
    // top-most first, fixed > 0.
    void ordered(EventListener::Type type, std::vector<RefPtr<EventListener>>& out);
    // Works the order out anew into `order`.
    void reorder(EventListener::Type type, bool overlayOnly, Order& order);
    void forgetOrders();
    // Leaves the listener bound to no node.
    static void unbind(EventListener& listener);
    // Calls fn(listener) over a snapshot of the listeners of `type` in dispatch order; fn returns
    // false to stop. The outermost dispatch reuses one snapshot buffer; nested ones use their own.
    template <class Fn> void forEachOrdered(EventListener::Type type, Fn&& fn);
    void noteDrawIndex(const Node* node);
    // Sorts m_boundScratch top-most first (equal nodes in registration order).
    void orderBound(bool overlayOnly);
    // Appends the node's slots in draw order from its root (the scene 0 or the overlay 1) down;
    // false (nothing appended) when the node is under neither.
    bool drawPath(const Node* node, std::vector<std::uint32_t>& path) const;
    bool isInOverlay(const Node* node) const;
    std::vector<ActiveTouch>::iterator findTouch(int id);
    void recycleClaimers(std::vector<RefPtr<TouchListener>>& claimers);
    void recycleTouch(RefPtr<Touch> touch);
    void endTouch(int id, Vec2 location, bool cancelled);

    std::vector<RefPtr<EventListener>> m_listeners;
    std::vector<ActiveTouch> m_touches;
    Scene* m_scene = nullptr;
    Node* m_overlay = nullptr;
    std::uint64_t m_nextOrder = 1;
    bool m_inputEnabled = true;

    // Scratch storage kept across dispatches so that a dispatch in steady state allocates
    // nothing. The order buffers are used only inside ordered(), which calls no listener.
    Order m_orders[kTypeCount];
    std::vector<EventListener*> m_fixedScratch;
    std::vector<BoundEntry> m_boundScratch;
    std::vector<std::uint32_t> m_pathScratch;
    std::size_t m_nextDrawIndex = 0;
    std::vector<RefPtr<EventListener>> m_snapshot;
    int m_dispatchDepth = 0;
    std::vector<RefPtr<TouchListener>> m_spareClaimers;
    // The last ended touch, reused for the next one when no listener kept it.
    RefPtr<Touch> m_spareTouch;
};

} // namespace engine
