/*
 * Pins down how overlays on the Director relate to the running scene: they are drawn after it,
 * take input ahead of it and stay when it is replaced. Each test hangs nodes and listeners on the
 * scene or on an overlay, steps a frame, which also dispatches queued input, and then reads
 * counters, names or the draw list.
 */
#include "EngineTestSupport.h"

#include "engine/input/EventDispatcher.h"
#include "engine/nodes/ColorLayer.h"

namespace enginetest {
namespace {

using engine::Color4B;
using engine::ColorLayer;
using engine::KeyCode;
using engine::Vec2;

class DirectorOverlayTest : public SceneTest {
protected:
    // A touch listener bound to `node` that claims every touch and counts it into `count`.
    void listen(Node* node, int& count) {
        auto listener = engine::TouchListener::create();
        listener->setSwallowTouches(true);
        // The counter is captured by reference, so it must outlive the listener.
        listener->onTouchBegan = [&count](engine::Touch*) {
            ++count;
            return true;
        };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    }
    // Queues a whole touch and a Back press as one input entry, then runs the frame that
    // dispatches it, so counters can be read as soon as this returns.
    void tap() {
        director->queueInput([](engine::EventDispatcher& d) {
            d.touchBegan(1, {50.f, 50.f});
            d.touchEnded(1, {50.f, 50.f});
            d.keyPressed(KeyCode::Back);
        });
        director->stepFrame();
    }
};

TEST_F(DirectorOverlayTest, IsDrawnAfterTheSceneWhateverTheSceneAdds) {
    auto below = ColorLayer::create(Color4B(10, 0, 0, 255));
    scene->addChild(below, 100000);
    auto overlay = ColorLayer::create(Color4B(0, 20, 0, 255));
    director->addOverlay(overlay, -5);
    auto later = ColorLayer::create(Color4B(30, 0, 0, 255));
    // One scene child is added before the overlay and one after, both with orders far above its
    // -5, so neither the order value nor the time of adding can lift scene content over it.
    scene->addChild(later, 200000);
    director->stepFrame();

    const auto& vertices = director->getDrawList().vertices();
    ASSERT_FALSE(vertices.empty());
    EXPECT_EQ(vertices.back().color.g, 20); // the last quad drawn is the overlay's
    EXPECT_TRUE(overlay->isRunning());
    // An overlay runs without belonging to a scene, so code inside one cannot rely on getScene().
    EXPECT_EQ(overlay->getScene(), nullptr);
}

TEST_F(DirectorOverlayTest, TakesTouchesAndKeysWhileTheSceneGetsNone) {
    int sceneTouches = 0, overlayTouches = 0, fixedTouches = 0, sceneKeys = 0, overlayKeys = 0;
    auto sceneNode = addNode();
    listen(sceneNode, sceneTouches);
    auto fixed = engine::TouchListener::create();
    fixed->onTouchBegan = [&](engine::Touch*) {
        ++fixedTouches;
        // Not claiming the touch lets it go on to the scene node's listener once the overlay is
        // gone.
        return false;
    };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(fixed, -1);
    auto sceneKeysListener = engine::KeyboardListener::create();
    sceneKeysListener->onKeyPressed = [&](KeyCode) { ++sceneKeys; };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(sceneKeysListener, sceneNode);

    auto overlay = Node::create();
    // The overlay's own listener does not claim: the scene still must not hear the touch.
    auto passThrough = engine::TouchListener::create();
    passThrough->onTouchBegan = [&](engine::Touch*) {
        ++overlayTouches;
        return false;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(passThrough, overlay);
    auto overlayKeysListener = engine::KeyboardListener::create();
    overlayKeysListener->onKeyPressed = [&](KeyCode) { ++overlayKeys; };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(overlayKeysListener, overlay);

    director->addOverlay(overlay);
    EXPECT_TRUE(director->hasOverlay());
    tap();
    EXPECT_EQ(overlayTouches, 1);
    EXPECT_EQ(overlayKeys, 1);
    EXPECT_EQ(sceneTouches, 0);
    EXPECT_EQ(fixedTouches, 0);
    EXPECT_EQ(sceneKeys, 0);

    director->removeOverlay(overlay);
    EXPECT_FALSE(director->hasOverlay());
    EXPECT_FALSE(overlay->isRunning());
    tap();
    EXPECT_EQ(overlayTouches, 1); // cleaned up with its removal
    // The scene's listeners were held back, not removed: they count this tap, and the count of 1
    // shows that the earlier one was not saved up for them.
    EXPECT_EQ(sceneTouches, 1);
    EXPECT_EQ(fixedTouches, 1);
    EXPECT_EQ(sceneKeys, 1);
}

TEST_F(DirectorOverlayTest, TopMostOverlayHearsFirstAndItStaysThroughASceneChange) {
    std::vector<std::string> heard;
    auto make = [&](const std::string& name) {
        auto node = Node::create();
        auto listener = engine::TouchListener::create();
        // Without swallowing, the lower overlay hears the touch even though the upper one claims
        // it.
        listener->setSwallowTouches(false);
        // `name` is copied because the parameter is gone by the time a touch arrives.
        listener->onTouchBegan = [&heard, name](engine::Touch*) {
            heard.push_back(name);
            return true;
        };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return node;
    };
    auto lower = make("lower");
    auto upper = make("upper");
    director->addOverlay(lower);
    director->addOverlay(upper);

    director->replaceScene(Scene::create());
    director->stepFrame();
    tap();
    // Both overlays were added with the same default order, so the one added later is on top and
    // hears first.
    EXPECT_EQ(heard, (std::vector<std::string>{"upper", "lower"}));
    EXPECT_TRUE(upper->isRunning());
}

} // namespace
} // namespace enginetest
