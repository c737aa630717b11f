/*
 * Exercises the node tree: child order and lookup, coordinate conversion, cascading opacity and
 * colour, scene hooks, and timers and actions. The fixture supplies a running scene, the director
 * and helpers to add nodes and advance frames. Probe nodes record their names when drawn and emit
 * vertices, and Hooked nodes write their enter and exit calls to a log, so order is checked by
 * comparing lists. Time passes only through steps(), at sixty frames a second, which makes tick
 * counts and positions exact.
 */
#include "EngineTestSupport.h"

#include "engine/actions/Actions.h"

#include <map>

namespace enginetest {
namespace {

using engine::Color3B;
using engine::Rect;
using engine::Size;
using engine::Vec2;

using NodeTest = SceneTest;

// The slack covers the float error of rotation and scaling, which rarely gives whole numbers.
void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

TEST_F(NodeTest, ChildrenAreOrderedByZThenArrivalAndDrawnAroundTheParent) {
    std::vector<std::string> drawn;
    auto parent = Probe::create("parent", &drawn);
    scene->addChild(parent);
    std::map<std::string, RefPtr<Probe>> kids;
    for (auto [name, z] :
         std::vector<std::pair<const char*, int>>{{"a", 0}, {"b", -1}, {"c", 0}, {"d", 2}, {"e", -1}}) {
        kids[name] = Probe::create(name, &drawn);
        parent->addChild(kids[name], z);
    }
    director->render();
    // Negative z draws before the parent and the rest after it. "b" and "e" share -1 and keep the
    // order they were added in, as do "a" and "c" at 0.
    EXPECT_EQ(drawn, (std::vector<std::string>{"b", "e", "parent", "a", "c", "d"}));

    // A changed z-order sorts again and counts as a new arrival among equals; an unchanged one
    // keeps the node's place.
    kids["a"]->setLocalZOrder(0);
    // "b" moves from -1 to 0 and lands behind "a" and "c", which were there before it. "a" was set
    // to the 0 it already had and stays first.
    parent->reorderChild(kids["b"], 0);
    // The probes append to the same list in each render, so the earlier order has to be cleared.
    drawn.clear();
    director->render();
    EXPECT_EQ(drawn, (std::vector<std::string>{"e", "parent", "a", "c", "b", "d"}));
}

TEST_F(NodeTest, FindsChildrenByTagAndName) {
    auto parent = addNode();
    auto a = Node::create();
    auto b = Node::create();
    b->setName("bee");
    parent->addChild(a, 0, 7);
    parent->addChild(b, 0, 8);
    EXPECT_EQ(parent->getChildByTag(7), a.get());
    EXPECT_EQ(parent->getChildByName("bee"), b.get());
    EXPECT_EQ(parent->getChildByTag(9), nullptr);
    parent->removeChildByTag(7);
    // The local handle still holds the removed node, so its parent can be asked for below.
    EXPECT_EQ(parent->getChildByTag(7), nullptr);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
}

// A local point of the node and the world point it must map to, for one combination of anchor,
// position, scale and rotation.
struct TransformCase {
    const char* name;
    Vec2 anchor;
    Vec2 position;
    float scale;
    float rotation;
    Vec2 local;
    Vec2 world;
};

TEST_F(NodeTest, ConvertsBetweenNodeAndWorldSpace) {
    // Content 100 x 50 inside a parent at (100, 100) scaled by 2.
    const TransformCase cases[] = {
        {"origin", {0.f, 0.f}, {10.f, 20.f}, 1.f, 0.f, {0.f, 0.f}, {120.f, 140.f}},
        {"anchor lands on the position", {0.5f, 0.5f}, {10.f, 20.f}, 1.f, 0.f, {50.f, 25.f}, {120.f, 140.f}},
        {"scale about the anchor", {0.5f, 0.5f}, {10.f, 20.f}, 2.f, 0.f, {0.f, 0.f}, {-80.f, 40.f}},
        {"rotation is clockwise", {0.f, 0.f}, {10.f, 20.f}, 1.f, 90.f, {1.f, 0.f}, {120.f, 138.f}},
        {"rotation about the anchor", {0.5f, 0.5f}, {0.f, 0.f}, 1.f, 180.f, {100.f, 50.f}, {0.f, 50.f}},
    };
    // The parent maps p to 2p + 100. For the scale case, local (0, 0) lies (-50, -25) from the
    // anchor, doubled (-100, -50); adding the position gives (-90, -30) and the parent turns that
    // into (-80, 40). For the clockwise case, (1, 0) turns to (0, -1), then (10, 19), then (120,
    // 138).
    auto parent = addNode();
    parent->setPosition(100.f, 100.f);
    parent->setScale(2.f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto n = addNode(parent);
        n->setContentSize(Size(100.f, 50.f));
        n->setAnchorPoint(c.anchor);
        n->setPosition(c.position);
        n->setScale(c.scale);
        n->setRotation(c.rotation);
        expectNear(n->convertToWorldSpace(c.local), c.world);
        // The way back must undo the way out, so the two conversions are checked as inverses too.
        expectNear(n->convertToNodeSpace(n->convertToWorldSpace(c.local)), c.local);
        // AR variants measure from the anchor: the anchor is (0, 0) and sits at the position.
        expectNear(n->convertToWorldSpaceAR({0.f, 0.f}), parent->convertToWorldSpace(c.position));
        expectNear(n->convertToNodeSpaceAR(parent->convertToWorldSpace(c.position)), {0.f, 0.f});
        parent->removeChild(n);
    }
}

TEST_F(NodeTest, BoundingBoxesCoverTheTransformedContent) {
    auto parent = addNode();
    parent->setScale(2.f);
    auto n = addNode(parent);
    n->setContentSize(Size(100.f, 50.f));
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(200.f, 300.f);
    n->setRotation(90.f);
    // A quarter turn swaps the sides to 50 x 100 around the position (200, 300), so the corner is
    // (175, 250) in the parent's space. The world box is the same with all values doubled by the
    // parent's scale.
    const Rect box = n->getBoundingBox();
    EXPECT_NEAR(box.origin.x, 175.f, 1e-3f);
    EXPECT_NEAR(box.origin.y, 250.f, 1e-3f);
    EXPECT_NEAR(box.size.width, 50.f, 1e-3f);
    EXPECT_NEAR(box.size.height, 100.f, 1e-3f);
    const Rect world = n->getBoundingBoxInWorld();
    EXPECT_NEAR(world.origin.x, 350.f, 1e-3f);
    EXPECT_NEAR(world.origin.y, 500.f, 1e-3f);
    EXPECT_NEAR(world.size.width, 100.f, 1e-3f);
    EXPECT_NEAR(world.size.height, 200.f, 1e-3f);
}

// The three opacities from the top down, which of the upper two pass theirs on, and what the leaf
// must show.
struct CascadeCase {
    const char* name;
    bool rootCascades, middleCascades;
    std::uint8_t root, middle, leaf;
    std::uint8_t expected;
};

TEST_F(NodeTest, OpacityCascadesOnlyThroughCascadingParentsAndMatchesWhatIsDrawn) {
    // Factors multiply as fractions of 255: 128 through two levels gives 128 * 128 / 255, about
    // 64. In the third case the root is fully transparent but does not cascade, so the leaf still
    // gets 128 from the middle node. In the last, 240 and 40 give about 37.6, and with 7 about
    // 1.03, so 1.
    const CascadeCase cases[] = {
        {"no cascade", false, false, 100, 100, 200, 200},
        {"parent cascades", false, true, 100, 128, 255, 128},
        {"stops at a non-cascading node", false, true, 0, 128, 255, 128},
        {"two levels", true, true, 128, 128, 255, 64},
        {"rounding follows the draw", true, true, 240, 40, 7, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto root = Probe::create("root");
        auto middle = Probe::create("middle");
        auto leaf = Probe::create("leaf");
        scene->addChild(root);
        root->addChild(middle);
        middle->addChild(leaf);
        root->setCascadeOpacityEnabled(c.rootCascades);
        middle->setCascadeOpacityEnabled(c.middleCascades);
        root->setOpacity(c.root);
        middle->setOpacity(c.middle);
        leaf->setOpacity(c.leaf);
        EXPECT_EQ(leaf->getDisplayedOpacity(), c.expected);
        director->render();
        ASSERT_FALSE(director->getDrawList().vertices().empty());
        EXPECT_EQ(director->getDrawList().vertices().back().color.a, c.expected) << "the leaf is drawn last";
        // Takes the whole branch out, so that the next case draws only its own nodes.
        root->removeFromParent();
    }
}

TEST_F(NodeTest, ColourCascadesLikeOpacity) {
    auto parent = Probe::create("parent");
    auto child = Probe::create("child");
    scene->addChild(parent);
    parent->addChild(child);
    parent->setColor(Color3B(255, 128, 0));
    child->setColor(Color3B(128, 255, 255));
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 255, 255));
    parent->setCascadeColorEnabled(true);
    // Multiplied per channel: 255 with 128 gives 128, 128 with 255 gives 128, and 0 stays 0.
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 128, 0));
    director->render();
    EXPECT_EQ(director->getDrawList().vertices().back().color.rgb(), Color3B(128, 128, 0));
}

TEST_F(NodeTest, EnterAndExitHooksFollowTheRunningScene) {
    std::vector<std::string> log;
    auto parent = Hooked<Node>::create("p", &log);
    auto child = Hooked<Node>::create("c", &log);
    parent->addChild(child);
    EXPECT_TRUE(log.empty()) << "no hooks outside the running scene";
    EXPECT_FALSE(child->isRunning());

    scene->addChild(parent);
    // Entering takes two passes, parent before child in both: the whole branch gets "enter" before
    // any node gets "entered". Leaving follows the same pattern.
    EXPECT_EQ(log, (std::vector<std::string>{"p:enter", "c:enter", "p:entered", "c:entered"}));
    EXPECT_TRUE(child->isRunning());

    log.clear();
    // Passing false leaves out the cleanup hooks; the removal with true further down adds them
    // after the last exit.
    parent->removeFromParent(false);
    EXPECT_EQ(log, (std::vector<std::string>{"p:exiting", "c:exiting", "p:exit", "c:exit"}));
    EXPECT_FALSE(parent->isRunning());
    EXPECT_FALSE(child->isRunning());

    log.clear();
    scene->addChild(parent);
    parent->removeFromParent(true);
    EXPECT_EQ(log, (std::vector<std::string>{"p:enter", "c:enter", "p:entered", "c:entered", "p:exiting",
                                             "c:exiting", "p:exit", "c:exit", "p:cleanup", "c:cleanup"}));
}

TEST_F(NodeTest, PauseHoldsOwnTimersAndActionsButNotTheChildren) {
    auto parent = addNode();
    auto child = addNode(parent);
    int parentTicks = 0, childTicks = 0;
    // An interval of 0 ticks once per frame, so the counters count frames.
    parent->schedule([&](float) { ++parentTicks; }, 0.f, "tick");
    child->schedule([&](float) { ++childTicks; }, 0.f, "tick");
    parent->runAction(engine::MoveBy::create(0.1f, {60.f, 0.f}));

    steps(2);
    parent->pause();
    EXPECT_TRUE(parent->isPaused());
    steps(10);
    EXPECT_EQ(parentTicks, 2);
    EXPECT_EQ(childTicks, 12);
    // The move takes 0.1 seconds, six frames of 10 points, so two frames reach 20. The four frames
    // after resume() finish it exactly.
    EXPECT_NEAR(parent->getPositionX(), 20.f, 1e-3f);

    parent->resume();
    steps(4);
    EXPECT_EQ(parentTicks, 6);
    EXPECT_EQ(parent->getPositionX(), 60.f) << "no time lost or gained while paused";
    EXPECT_EQ(parent->getNumberOfRunningActions(), 0u);
}

TEST_F(NodeTest, LeavingTheSceneWithoutCleanupPausesAndComingBackResumes) {
    auto n = addNode();
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, 0.f, "tick");
    n->runAction(engine::MoveBy::create(0.1f, {60.f, 0.f}));
    steps(3);
    n->removeFromParent(false);
    // Five frames pass outside the scene without a tick. The local handle keeps the node alive
    // meanwhile, and its timer and action go on from frame three once it is back.
    steps(5);
    EXPECT_EQ(ticks, 3);
    scene->addChild(n);
    steps(3);
    EXPECT_EQ(ticks, 6);
    EXPECT_EQ(n->getPositionX(), 60.f);

    // Removal with cleanup drops timers and actions for good instead of holding them.
    n->removeFromParent(true);
    EXPECT_FALSE(n->isScheduled("tick"));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(NodeTest, TimersAndActionsOfANodeOutsideTheSceneWaitForItToEnter) {
    auto n = Node::create();
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, 0.f, "tick");
    n->runAction(engine::MoveBy::create(0.1f, {60.f, 0.f}));
    steps(3);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(n->getPositionX(), 0.f);
    scene->addChild(n);
    steps(6);
    EXPECT_EQ(ticks, 6);
    EXPECT_EQ(n->getPositionX(), 60.f);
}

TEST_F(NodeTest, GetSceneAndRemovalReleaseTheNode) {
    bool deleted = false;
    auto parent = addNode();
    {
        // The handle ends with this block, which leaves the parent as the only owner.
        auto n = Tracked::create(&deleted);
        parent->addChild(n);
        auto grandchild = addNode(n);
        EXPECT_EQ(grandchild->getScene(), scene.get());
        EXPECT_EQ(parent->getScene(), scene.get());
    }
    EXPECT_FALSE(deleted) << "the parent owns its children";
    // A raw pointer does not keep the node alive: the removal below deletes it, so it must not be
    // used afterwards.
    Node* n = parent->getChildren().front();
    n->removeFromParent();
    EXPECT_TRUE(deleted);
    EXPECT_EQ(Node::create()->getScene(), nullptr);
}

} // namespace
} // namespace enginetest
