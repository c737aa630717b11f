/*
 * Drives the event dispatcher with touches, keys and named events and checks who hears them and in
 * what order. Most tests register listeners that write "<name>:<phase>" into one shared log, send
 * input, then take the log and compare it with an expected list. Touch listeners run by negative
 * fixed priority, then by node from the top-most down, then by positive fixed priority. Two tests
 * compute the expected node order from a plain walk of the tree, so the order the dispatcher keeps
 * is checked against an independent answer.
 */
#include "EngineTestSupport.h"

#include "engine/input/EventDispatcher.h"

#include <functional>
#include <memory>

namespace enginetest {
namespace {

using namespace engine;
using Log = std::vector<std::string>;

class EventDispatcherTest : public SceneTest {
protected:
    void SetUp() override {
        // The base sets `director` and gets the scene running, so it has to come before the
        // dispatcher is fetched. Nodes added later then run at once, which they need in order to
        // hear touches.
        SceneTest::SetUp();
        dispatcher = director->getEventDispatcher();
    }

    // A touch listener that logs "<name>:<phase>" and claims (and maybe swallows) as told.
    RefPtr<TouchListener> touchListener(const std::string& name, bool claims = false, bool swallows = false) {
        auto l = TouchListener::create();
        l->setSwallowTouches(swallows);
        // The name and the claim flag are captured by value because the listener outlives this
        // call; the log is reached through the fixture.
        l->onTouchBegan = [this, name, claims](Touch*) {
            log.push_back(name + ":began");
            return claims;
        };
        l->onTouchMoved = [this, name](Touch*) { log.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*) { log.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](Touch*) { log.push_back(name + ":cancelled"); };
        return l;
    }
    // Registers the listener and hands it back, so that a test can still disable it, remove it or
    // ask whether it is registered.
    RefPtr<TouchListener> onNode(Node* node, RefPtr<TouchListener> l) {
        dispatcher->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    RefPtr<TouchListener> fixed(int priority, RefPtr<TouchListener> l) {
        dispatcher->addEventListenerWithFixedPriority(l, priority);
        return l;
    }
    // Leaves the log empty, so each comparison sees just the events since the previous take.
    Log take() { return std::exchange(log, {}); }

    EventDispatcher* dispatcher = nullptr;
    Log log;
};

TEST_F(EventDispatcherTest, TopMostNodeHearsFirstBetweenNegativeAndPositiveFixedPriorities) {
    auto back = addNode();
    // A z order ranks a node among its siblings and against its parent. With 5 this child is above
    // `back`, yet still under `front`, because there the comparison is between 0 for `back` and 1
    // for `front`.
    auto backChild = addNode(back, 5);
    auto below = addNode(back, -1); // drawn under `back`
    auto front = addNode(scene, 1);
    fixed(3, touchListener("+3"));
    onNode(back, touchListener("back"));
    fixed(-1, touchListener("-1"));
    onNode(front, touchListener("front"));
    onNode(below, touchListener("below"));
    fixed(1, touchListener("+1"));
    onNode(backChild, touchListener("backChild"));
    fixed(-5, touchListener("-5"));

    dispatcher->touchBegan(1, {0.f, 0.f});
    EXPECT_EQ(take(), (Log{"-5:began", "-1:began", "front:began", "backChild:began", "back:began",
                           "below:began", "+1:began", "+3:began"}));
    EXPECT_EQ(dispatcher->getActiveTouchCount(), 0u) << "nobody claimed it";
    // As no listener claimed the touch it is not tracked, so its end has nobody to go to.
    dispatcher->touchEnded(1, {0.f, 0.f});
    EXPECT_TRUE(take().empty());

    // Bringing a node forward changes who hears first.
    back->setLocalZOrder(2);
    // With `back` at 2 and `front` at 1, the whole subtree of `back` moves ahead: -5, -1,
    // backChild, back, below, front, +1, +3. That puts backChild at index 2 and front at index 5.
    dispatcher->touchBegan(1, {0.f, 0.f});
    const Log order = take();
    EXPECT_EQ(order[2], "backChild:began");
    EXPECT_EQ(order[5], "front:began");
}

// The dispatch order is read off the tree without walking it; it must be the draw order,
// top-most first, for any shape: z below, at and above zero, ties by arrival, nesting, the scene
// itself, a node reordered later, and a node added under one already registered.
TEST_F(EventDispatcherTest, NodeListenersHearInReverseDrawOrderForAnyTreeShape) {
    std::vector<RefPtr<Node>> nodes{scene};
    const int zs[] = {0, -2, 3, 0, -1, 1, 0, -3, 2, 0, 0, -1, 4, 1, 0, -2};
    for (std::size_t i = 0; i < std::size(zs); ++i) {
        // Parents picked by a fixed pattern, so the tree is deep in places and wide in others.
        Node* parent = nodes[(i * 7 + 3) % nodes.size()].get();
        // The list grows by one each turn, so the divisor above is i + 1. For i = 2 it gives 17 %
        // 3 = 2, which nests the new node under node 2; for i = 3 it gives 24 % 4 = 0, which is
        // the scene.
        nodes.push_back(addNode(parent, zs[i]));
    }
    nodes[4]->setLocalZOrder(-4);
    nodes[9]->setLocalZOrder(5);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        names.push_back("n" + std::to_string(i));
        onNode(nodes[i], touchListener(names.back()));
        // Nodes 0, 5, 10 and 15 get a second listener, marked with a "b", to check the order
        // within one node.
        if (i % 5 == 0) {
            onNode(nodes[i], touchListener(names.back() + "b")); // same node: registration order
        }
    }
    Log expected;
    // The walk goes from the bottom of the drawing to the top, so this list is built back to front
    // and is turned round below.
    scene->walkInDrawOrder([&](Node* n) {
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            if (nodes[i].get() == n) {
                expected.push_back(names[i] + ":began");
                if (i % 5 == 0) {
                    expected.push_back(names[i] + "b:began");
                }
            }
        }
    });
    // Top-most first; a node's own listeners keep their registration order.
    Log reversed;
    // A plain reversal would also swap the two listeners of one node. On meeting "n5b:began" the
    // loop writes "n5:began" first, then "n5b:began", and steps over the partner. A "b" entry
    // directly follows its partner, so i - 1 is in range.
    for (std::size_t i = expected.size(); i-- > 0;) {
        const bool second = expected[i].find("b:") != std::string::npos;
        if (second) {
            reversed.push_back(expected[i - 1]);
            reversed.push_back(expected[i]);
            --i;
        } else {
            reversed.push_back(expected[i]);
        }
    }
    dispatcher->touchBegan(1, {0.f, 0.f});
    EXPECT_EQ(take(), reversed);
    dispatcher->touchEnded(1, {0.f, 0.f});
}

// The order is kept between touches; each change below, made between touches or by a listener
// during one, must show in the next touch as if the order were worked out anew.
TEST_F(EventDispatcherTest, TheKeptOrderFollowsEveryChangeOfTheTreeAndTheListeners) {
    // The two lists run in parallel: entry i of both belongs to the listener named "n" plus i. A
    // node with two listeners is therefore entered twice.
    std::vector<RefPtr<Node>> nodes;
    std::vector<RefPtr<TouchListener>> listeners;
    auto add = [&](Node* parent, int z) {
        nodes.push_back(addNode(parent, z));
        listeners.push_back(onNode(nodes.back(), touchListener("n" + std::to_string(nodes.size() - 1))));
    };
    // The starting tree has n0 and n1 in the scene, n2 and n3 under n0, n4 under n1 and n5 under
    // n3.
    add(nullptr, 0);
    add(nullptr, 1);
    add(nodes[0], -1);
    add(nodes[0], 2);
    add(nodes[1], 0);
    add(nodes[3], 0);
    // What a touch must reach: active listeners, top-most node first, a node's own listeners in
    // the order they came.
    auto expected = [&] {
        Log order;
        scene->walkInDrawOrder([&](Node* n) {
            Log mine;
            for (std::size_t i = 0; i < nodes.size(); ++i) {
                if (nodes[i].get() == n && listeners[i]->isRegistered() && listeners[i]->isEnabled() &&
                    n->isRunning() && !n->isPaused()) {
                    mine.push_back("n" + std::to_string(i) + ":began");
                }
            }
            // Inserting each node's block at the front reverses the draw order between nodes while
            // the lines inside a block keep their order.
            order.insert(order.begin(), mine.begin(), mine.end());
        });
        return order;
    };
    // A change a listener makes while the touch goes round.
    auto duringTouch = [&](std::function<void()> change) {
        // The change sits behind a shared pointer so that copies of the callback share one state
        // and agree on whether it has been made.
        auto once = std::make_shared<std::function<void()>>(std::move(change));
        // Priority -1 makes the change happen before the touch reaches the node listeners. This
        // helper listener writes no log line and claims nothing, so it does not disturb the
        // comparison.
        fixed(-1, [&, once] {
            auto l = TouchListener::create();
            l->onTouchBegan = [once](Touch*) {
                if (*once) {
                    // The stored function is emptied before it is called, so the change happens
                    // once even though the listener stays registered for later touches.
                    std::exchange(*once, nullptr)();
                }
                return false;
            };
            return l;
        }());
    };
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    // The steps build on one another and cannot be shuffled. Index 6 is the listening node added,
    // 7 is the second entry for n1, and 8 is the node added during a touch, which the later leaf
    // reorder relies on.
    const Step steps[] = {
        {"nothing changed", [] {}},
        {"a node brought forward", [&] { nodes[2]->setLocalZOrder(5); }},
        {"a node sent back", [&] { nodes[1]->setLocalZOrder(-3); }},
        {"a node moved under another", [&] {
             RefPtr<Node> keep = nodes[3];
             // Passing false skips the cleanup, so the listeners of n3 and of its child n5 stay
             // registered through the move.
             nodes[0]->removeChild(keep, false);
             nodes[4]->addChild(keep, -2);
         }},
        {"a listening node added", [&] { add(nodes[2], 0); }},
        {"a listener added to a node already heard", [&] {
             nodes.push_back(nodes[1]);
             listeners.push_back(onNode(nodes[1], touchListener("n" + std::to_string(nodes.size() - 1))));
         }},
        {"a node paused, a listener disabled", [&] {
             nodes[4]->pause();
             listeners[1]->setEnabled(false);
         }},
        {"both back", [&] {
             nodes[4]->resume();
             listeners[1]->setEnabled(true);
         }},
        {"a listener removed", [&] { dispatcher->removeEventListener(listeners[5]); }},
        {"a node removed during a touch", [&] { duringTouch([&] { nodes[0]->removeChild(nodes[2], true); }); }},
        {"a node reordered during a touch", [&] { duringTouch([&] { nodes[4]->setLocalZOrder(-7); }); }},
        {"a node added during a touch", [&] { duringTouch([&] { add(nodes[5], 3); }); }},
        {"leaves without listeners added, reordered and removed", [&] {
             addNode(nodes[4], -5)->setLocalZOrder(4);
             nodes[0]->removeChild(addNode(nodes[0], 9), true);
         }},
        {"a listening leaf reordered", [&] { nodes[8]->setLocalZOrder(-9); }},
        {"a listening leaf joins the tree after its order was worked out", [&] {
             // The listener is registered while the leaf has no parent, so the leaf cannot be
             // heard until the touch that adds it to n4.
             RefPtr<Node> leaf = Node::create();
             nodes.push_back(leaf);
             listeners.push_back(onNode(leaf, touchListener("n" + std::to_string(nodes.size() - 1))));
             duringTouch([&, leaf] { nodes[4]->addChild(leaf, -1); });
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        // This first touch sets off any change waiting in a listener and lets the dispatcher work
        // with the order it has; its log is thrown away.
        dispatcher->touchBegan(1, {0.f, 0.f}); // a change made in it shows from the next touch
        dispatcher->touchEnded(1, {0.f, 0.f});
        take();
        // Taken after the first touch, because the tree may have changed during it.
        const Log want = expected();
        dispatcher->touchBegan(1, {0.f, 0.f});
        dispatcher->touchEnded(1, {0.f, 0.f});
        EXPECT_EQ(take(), want);
    }
}

TEST_F(EventDispatcherTest, ClaimersAloneGetTheRestOfTheTouchAndASwallowerHidesIt) {
    // All three have z 0, so the later arrival is on top: c, then b, then a.
    auto a = addNode();
    auto b = addNode();
    auto c = addNode();
    onNode(a, touchListener("a", true));
    onNode(b, touchListener("b", true, true));
    onNode(c, touchListener("c", true)); // top-most
    fixed(1, touchListener("late"));

    dispatcher->touchBegan(1, {0.f, 0.f});
    // c claims without swallowing, so b still hears. b swallows, which keeps the touch from both a
    // and the fixed listener "late".
    EXPECT_EQ(take(), (Log{"c:began", "b:began"}));
    dispatcher->touchMoved(1, {1.f, 0.f});
    dispatcher->touchEnded(1, {2.f, 0.f});
    EXPECT_EQ(take(), (Log{"c:moved", "b:moved", "c:ended", "b:ended"}));
    EXPECT_EQ(dispatcher->getActiveTouchCount(), 0u);

    // Touches are tracked by id; a cancel goes to the claimers like an end.
    dispatcher->touchBegan(1, {0.f, 0.f});
    dispatcher->touchBegan(2, {5.f, 5.f});
    take();
    EXPECT_EQ(dispatcher->getActiveTouchCount(), 2u);
    // Ending touch 2 must leave touch 1 tracked, hence the count of 1 at the end.
    dispatcher->touchCancelled(2, {5.f, 5.f});
    EXPECT_EQ(take(), (Log{"c:cancelled", "b:cancelled"}));
    dispatcher->touchMoved(2, {6.f, 6.f});
    EXPECT_TRUE(take().empty()) << "a finished touch is forgotten";
    EXPECT_EQ(dispatcher->getActiveTouchCount(), 1u);
}

TEST_F(EventDispatcherTest, NodeListenersPauseAndDieWithTheirNode) {
    auto n = addNode();
    auto l = onNode(n, touchListener("n"));
    // Gives the number of listeners that heard a new touch. The listener does not claim, so
    // nothing stays tracked and id 1 can be used again without an end.
    auto began = [&] {
        dispatcher->touchBegan(1, {0.f, 0.f});
        return take().size();
    };
    EXPECT_EQ(began(), 1u);
    n->pause();
    EXPECT_EQ(began(), 0u);
    n->resume();
    l->setEnabled(false);
    EXPECT_EQ(began(), 0u);
    l->setEnabled(true);
    // Without a cleanup the listener stays registered but silent, and it is heard again once the
    // node is back in the scene.
    n->removeFromParent(false);
    EXPECT_EQ(began(), 0u) << "a node outside the running scene hears nothing";
    scene->addChild(n);
    EXPECT_EQ(began(), 1u);

    const auto count = dispatcher->getListenerCount();
    // `n` and `l` are still held here, so it is the cleanup that unregisters the listener, not the
    // deletion of the node.
    n->removeFromParent(true);
    EXPECT_FALSE(l->isRegistered());
    EXPECT_EQ(dispatcher->getListenerCount(), count - 1);

    auto other = addNode();
    auto l2 = onNode(other, touchListener("other"));
    other->removeFromParent(false);
    other.reset(); // deleted without a cleanup
    EXPECT_FALSE(l2->isRegistered());
}

// Each listener sets one of its two callbacks, so the two expected lines also show that an unset
// callback is passed over.
TEST_F(EventDispatcherTest, KeysReachEveryKeyboardListenerOnPressAndRelease) {
    Log keys;
    auto scoped = KeyboardListener::create();
    scoped->onKeyReleased = [&](KeyCode k) { keys.push_back("scene released " + std::to_string(int(k))); };
    dispatcher->addEventListenerWithSceneGraphPriority(scoped, scene);
    auto global = KeyboardListener::create();
    global->onKeyPressed = [&](KeyCode k) { keys.push_back("global pressed " + std::to_string(int(k))); };
    dispatcher->addEventListenerWithFixedPriority(global, 1);

    dispatcher->keyPressed(KeyCode::Back);
    dispatcher->keyReleased(KeyCode::Back);
    EXPECT_EQ(keys, (Log{"global pressed 6", "scene released 6"}));
}

TEST_F(EventDispatcherTest, CustomEventsGoToListenersOfThatName) {
    Log heard;
    auto add = [&](const char* eventName, const char* who) {
        auto l = CustomListener::create(eventName, [&heard, who](void* data) {
            // The data pointer is untyped, so sender and listener have to agree that it is a
            // std::string. A dispatch without data gives null, and then the bare name is logged.
            heard.push_back(std::string(who) + (data ? ":" + *static_cast<std::string*>(data) : ""));
        });
        dispatcher->addEventListenerWithFixedPriority(l, -1);
        return l;
    };
    add("ping", "first");
    add("pong", "other");
    add("ping", "second");
    std::string payload = "data";
    // Both "ping" listeners have priority -1, so they are heard in the order they were added.
    dispatcher->dispatchCustomEvent("ping", &payload);
    EXPECT_EQ(heard, (Log{"first:data", "second:data"}));

    heard.clear();
    dispatcher->removeCustomEventListeners("ping");
    dispatcher->dispatchCustomEvent("ping");
    dispatcher->dispatchCustomEvent("pong");
    EXPECT_EQ(heard, (Log{"other"}));
}

TEST_F(EventDispatcherTest, QueuedInputIsDispatchedInOrderInTheNextFrame) {
    auto n = addNode();
    onNode(n, touchListener("n", true));
    // Queuing must not call the listener yet; the log stays empty until the frame runs, and then
    // both events arrive in that one frame.
    director->queueInput([](EventDispatcher& d) { d.touchBegan(1, {0.f, 0.f}); });
    director->queueInput([](EventDispatcher& d) { d.touchEnded(1, {0.f, 0.f}); });
    EXPECT_TRUE(log.empty());
    director->stepFrame();
    EXPECT_EQ(take(), (Log{"n:began", "n:ended"}));
}

} // namespace
} // namespace enginetest
