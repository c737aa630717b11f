/*
 * Drives the Director frame by frame and checks the order of scene hooks, how transitions start,
 * finish and are cut short, when queued input is dispatched, and how window pixels map to the
 * design area. Hooked scenes append their events to a shared log, which the tests take and compare
 * after a step. Scene changes and queued input wait for a later frame or dispatch, so most checks
 * follow a stepFrame.
 */
#include "EngineTestSupport.h"

#include "engine/actions/Actions.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Transition.h"

namespace enginetest {
namespace {

using engine::Vec2;
using Log = std::vector<std::string>;
using HookedScene = Hooked<Scene>;

class DirectorSceneTest : public DirectorTest {
protected:
    // The scene writes each hook to `log` as its name and the event, such as "a:enter". It does so
    // for as long as it lives, so the log must outlive it.
    RefPtr<HookedScene> makeScene(const std::string& name) { return HookedScene::create(name, &log); }
    // The log since the last call.
    Log take() { return std::exchange(log, {}); }

    Log log;
};

TEST_F(DirectorSceneTest, RunReplacePushAndPopCallTheHooksInOrder) {
    auto a = makeScene("a");
    director->runWithScene(a);
    EXPECT_EQ(director->getRunningScene(), nullptr) << "scene changes wait for the next frame";
    director->stepFrame();
    EXPECT_EQ(take(), (Log{"a:enter", "a:entered"}));

    auto b = makeScene("b");
    director->replaceScene(b);
    director->stepFrame();
    // The old scene has left completely, cleanup included, before the new one enters.
    EXPECT_EQ(take(), (Log{"a:exiting", "a:exit", "a:cleanup", "b:enter", "b:entered"}));
    EXPECT_EQ(director->getRunningScene(), b.get());

    // A pushed-over scene keeps its timers, paused, and gets them back when it returns.
    int bTicks = 0;
    b->schedule([&](float) { ++bTicks; }, 0.f, "tick");
    auto c = makeScene("c");
    director->pushScene(c);
    director->stepFrame();
    // A push gives no "b:cleanup", which is what lets b's timers survive while it is covered.
    EXPECT_EQ(take(), (Log{"b:exiting", "b:exit", "c:enter", "c:entered"}));
    EXPECT_EQ(director->getSceneStackSize(), 2u);
    steps(5);
    EXPECT_EQ(bTicks, 0);

    director->popScene();
    director->stepFrame();
    EXPECT_EQ(take(), (Log{"c:exiting", "c:exit", "c:cleanup", "b:enter", "b:entered"}));
    EXPECT_EQ(director->getSceneStackSize(), 1u);
    // The frame that pops c already runs b's timer, so one step takes the count from 0 to 1.
    EXPECT_EQ(bTicks, 1);

    EXPECT_FALSE(director->isEndRequested());
    // The end is requested at once, with no frame in between, unlike the scene changes above.
    director->popScene();
    EXPECT_TRUE(director->isEndRequested()) << "popping the last scene ends the app";
}

struct TransitionCase {
    const char* name;
    std::function<RefPtr<Scene>(Scene* incoming)> make;
    bool bothDrawnEarly; // a cross-fade shows both scenes; a fade shows the old one first
};

TEST_F(DirectorSceneTest, TransitionsEnterTheNewSceneFirstAndFinishWhenTheFadeEnds) {
    const TransitionCase cases[] = {
        {"fade", [](Scene* in) { return engine::TransitionFade::create(0.3f, in); }, false},
        {"cross-fade", [](Scene* in) { return engine::TransitionCrossFade::create(0.3f, in); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> drawn;
        auto a = makeScene("a");
        auto b = makeScene("b");
        // The probes record their letter when drawn, so `drawn` shows which scenes a render
        // reached and in what order.
        a->addChild(Probe::create("A", &drawn));
        b->addChild(Probe::create("B", &drawn));
        director->replaceScene(a);
        director->stepFrame();
        // Drops the hooks of a's entry and, in the second case, those of the previous b leaving.
        take();

        director->replaceScene(c.make(b));
        director->stepFrame();
        // Each scene is only halfway through its change: "a:exit" and "b:entered" are held back
        // until the fade ends.
        EXPECT_EQ(take(), (Log{"a:exiting", "b:enter"}));
        // Although b is already running, getRunningScene does not return it until the transition
        // has finished.
        EXPECT_NE(director->getRunningScene(), b.get());
        EXPECT_TRUE(b->isRunning());
        drawn.clear();
        director->render();
        EXPECT_EQ(drawn,
                  c.bothDrawnEarly ? (std::vector<std::string>{"A", "B"}) : std::vector<std::string>{"A"});

        steps(16); // 17 of the 18 frames of 0.3 s
        EXPECT_TRUE(take().empty());
        // The step that started the transition was its first frame, so 1 + 16 + this one make the
        // 18 frames that 0.3 s takes at 60 a second.
        director->stepFrame();
        EXPECT_EQ(take(), (Log{"a:exit", "a:cleanup", "b:entered"}));
        EXPECT_EQ(director->getRunningScene(), b.get());
        drawn.clear();
        director->render();
        EXPECT_EQ(drawn, std::vector<std::string>{"B"});
        // The one reference left is the local `a`.
        EXPECT_EQ(a->getReferenceCount(), 1) << "the director let go of the old scene";
    }
}

TEST_F(DirectorSceneTest, NoTouchOrKeyReachesEitherSceneDuringATransition) {
    auto a = makeScene("a");
    director->replaceScene(a);
    director->stepFrame();
    int touches = 0, keys = 0;
    auto touch = engine::TouchListener::create();
    touch->onTouchBegan = [&](engine::Touch*) {
        ++touches;
        return true;
    };
    auto key = engine::KeyboardListener::create();
    key->onKeyReleased = [&](engine::KeyCode) { ++keys; };
    auto* dispatcher = director->getEventDispatcher();
    // Fixed-priority listeners hang on no node, so leaving or entering a scene does not silence
    // them. If they hear nothing, it is because the director holds input back during the
    // transition.
    dispatcher->addEventListenerWithFixedPriority(touch, -1);
    dispatcher->addEventListenerWithFixedPriority(key, -1);
    auto press = [&] {
        director->queueInput([](engine::EventDispatcher& d) {
            d.touchBegan(1, {10.f, 10.f});
            d.touchEnded(1, {10.f, 10.f});
            d.keyReleased(engine::KeyCode::Back);
        });
        director->stepFrame();
    };

    director->replaceScene(engine::TransitionFade::create(0.1f, makeScene("b")));
    director->stepFrame();
    press();
    EXPECT_EQ(touches, 0);
    EXPECT_EQ(keys, 0);
    // The step that began the fade and the one inside press() were frames 1 and 2, so four more
    // reach the 6th: 0.1 s at 60 a second.
    steps(4); // the fade ends in its 6th frame
    press();
    // One, not two: the touch made during the fade was dropped, not kept for later.
    EXPECT_EQ(touches, 1);
    EXPECT_EQ(keys, 1);
}

TEST_F(DirectorSceneTest, ANewSceneDuringATransitionEndsBothOfItsScenes) {
    auto a = makeScene("a");
    director->replaceScene(a);
    director->stepFrame();
    auto b = makeScene("b");
    director->replaceScene(engine::TransitionFade::create(0.3f, b));
    steps(5);
    take();

    auto c = makeScene("c");
    director->replaceScene(c);
    director->stepFrame();
    // The fade had already given a its "exiting", so only exit and cleanup remain. Although b
    // never got as far as "entered", it still goes through the full leaving sequence, and c enters
    // only after both are gone.
    EXPECT_EQ(take(),
              (Log{"a:exit", "a:cleanup", "b:exiting", "b:exit", "b:cleanup", "c:enter", "c:entered"}));
    EXPECT_EQ(director->getRunningScene(), c.get());
    EXPECT_FALSE(a->isRunning());
    EXPECT_FALSE(b->isRunning());

    // Interrupted by its own incoming scene: that scene simply finishes entering.
    auto d = makeScene("d");
    director->replaceScene(engine::TransitionCrossFade::create(0.3f, d));
    steps(5);
    take();
    director->replaceScene(d);
    director->stepFrame();
    // The cross-fade had already sent "d:enter", so the interruption owes d only "entered", after
    // c has been let go. A second "d:enter" would run its set-up twice.
    EXPECT_EQ(take(), (Log{"c:exit", "c:cleanup", "d:entered"}));
    EXPECT_EQ(director->getRunningScene(), d.get());
}

TEST_F(DirectorSceneTest, DestroyingTheDirectorMidTransitionExitsBothScenes) {
    auto a = makeScene("a");
    director->replaceScene(a);
    director->stepFrame();
    auto b = makeScene("b");
    director->replaceScene(engine::TransitionFade::create(0.3f, b));
    steps(3);
    take();
    // The fixture's `director` pointer still refers to the destroyed object after this, so nothing
    // may use it until it is fetched again below.
    engine::Director::destroyInstance();
    const Log hooks = take();
    // Checks presence only, so the order of these hooks and any others in the log are left open.
    for (const char* expected : {"a:exit", "b:exiting", "b:exit"}) {
        EXPECT_NE(std::find(hooks.begin(), hooks.end(), expected), hooks.end()) << expected;
    }
    EXPECT_FALSE(a->isRunning());
    EXPECT_FALSE(b->isRunning());
    director = engine::Director::getInstance(); // for TearDown
}

TEST_F(DirectorTest, AStoppedLoopAdvancesNothing) {
    auto scene = Scene::create();
    director->runWithScene(scene);
    director->stepFrame();
    int ticks = 0;
    scene->schedule([&](float) { ++ticks; }, 0.f, "tick");
    director->stopAnimation();
    EXPECT_TRUE(director->isAnimationStopped());
    const auto frames = director->getFrameCount();
    steps(5);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(director->getFrameCount(), frames);
    director->startAnimation();
    EXPECT_FALSE(director->isAnimationStopped());
    steps(2);
    // Exactly two: the five steps taken while stopped are not made up after the restart.
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(director->getFrameCount(), frames + 2);
}

// A window dispatches input on a frame that runs no update: the handlers run at once, what they
// start runs with the next update, and nothing is dispatched past a pending scene change or
// while the loop is stopped.
TEST_F(DirectorTest, InputCanBeDispatchedBetweenUpdates) {
    auto scene = Scene::create();
    director->runWithScene(scene);
    director->stepFrame();
    std::vector<std::string> log;
    // Only the pointer `name` is copied into the queued callback, which works because callers pass
    // string literals.
    auto tap = [&](const char* name) {
        director->queueInput([&log, name](engine::EventDispatcher&) { log.push_back(name); });
    };
    tap("first");
    director->dispatchInput();
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    director->stepFrame();
    EXPECT_EQ(log.size(), 1u); // dispatched once

    director->replaceScene(Scene::create());
    tap("after the change");
    director->dispatchInput();
    EXPECT_EQ(log.size(), 1u);
    // The held input is kept, not lost: the step that carries out the scene change also delivers
    // it.
    director->stepFrame();
    EXPECT_EQ(log.back(), "after the change");

    director->stopAnimation();
    tap("stopped");
    director->dispatchInput();
    EXPECT_EQ(log.back(), "after the change");
    director->startAnimation();
    // Input queued while the loop was stopped goes out with the first dispatch after the restart.
    director->dispatchInput();
    EXPECT_EQ(log.back(), "stopped");
}

// `pixel` counts from the window's top left with y down, `point` from the design area's bottom
// left with y up. That is why pixel (0, 0) maps to (0, 1280) when there are no bars.
struct WindowCase {
    engine::Size design, frame;
    Vec2 pixel, point;
    bool inside;
};

TEST_F(DirectorTest, TheDesignAreaFitsTheWindowWithItsAspectKept) {
    // The scale is the smaller of the width and height ratios. For 720 x 1280 in 1080 x 1920 it is
    // 1.5, so pixel (540, 480) gives x = 540 / 1.5 = 360 and y = 1280 - 480 / 1.5 = 960.
    const WindowCase cases[] = {
        {{720.f, 1280.f}, {1080.f, 1920.f}, {0.f, 0.f}, {0.f, 1280.f}, true},
        {{720.f, 1280.f}, {1080.f, 1920.f}, {1080.f, 1920.f}, {720.f, 0.f}, true},
        {{720.f, 1280.f}, {1080.f, 1920.f}, {540.f, 480.f}, {360.f, 960.f}, true},
        // Too wide: bars left and right, 360 pixels each.
        {{720.f, 1280.f}, {1440.f, 1280.f}, {720.f, 640.f}, {360.f, 640.f}, true},
        {{720.f, 1280.f}, {1440.f, 1280.f}, {360.f, 0.f}, {0.f, 1280.f}, true},
        {{720.f, 1280.f}, {1440.f, 1280.f}, {359.f, 640.f}, {-1.f, 640.f}, false},
        {{720.f, 1280.f}, {1440.f, 1280.f}, {1081.f, 640.f}, {721.f, 640.f}, false},
        // Too tall: bars above and below, 320 pixels each.
        {{720.f, 1280.f}, {720.f, 1920.f}, {360.f, 320.f}, {360.f, 1280.f}, true},
        {{720.f, 1280.f}, {720.f, 1920.f}, {360.f, 1600.f}, {360.f, 0.f}, true},
        {{720.f, 1280.f}, {720.f, 1920.f}, {360.f, 100.f}, {360.f, 1500.f}, false},
        {{960.f, 1280.f}, {480.f, 640.f}, {240.f, 160.f}, {480.f, 960.f}, true},
        // A pad design area on a 9:16 window: 450 x 600 pixels, centred 100 pixels down.
        {{960.f, 1280.f}, {450.f, 800.f}, {225.f, 400.f}, {480.f, 640.f}, true},
        {{960.f, 1280.f}, {450.f, 800.f}, {225.f, 50.f}, {480.f, 1386.6667f}, false},
    };
    for (const auto& c : cases) {
        director->setDesignResolutionSize(c.design.width, c.design.height);
        director->setFrameSize(c.frame);
        // Pixels on a bar still convert, to points outside the area. In the last case the scale is
        // 450 / 960 = 0.46875 and the area starts at pixel row 100, so row 50 gives y = 1280 + 50
        // / 0.46875 = 1386.6667.
        const Vec2 p = director->convertWindowToDesign(c.pixel);
        EXPECT_NEAR(p.x, c.point.x, 1e-3f) << c.frame.width << "x" << c.frame.height;
        EXPECT_NEAR(p.y, c.point.y, 1e-3f) << c.frame.width << "x" << c.frame.height;
        // The far edges count as inside too: pixel (1080, 1920) of a 1080 x 1920 window is
        // accepted.
        EXPECT_EQ(director->isInDesignArea(c.pixel), c.inside) << c.pixel.x << "," << c.pixel.y;
        // And back: the design point lands on the pixel it came from.
        const Vec2 back = director->getDesignFit().toWindow(p);
        EXPECT_NEAR(back.x, c.pixel.x, 1e-3f);
        EXPECT_NEAR(back.y, c.pixel.y, 1e-3f);
        const Vec2 scale = director->getDesignToWindowScale();
        EXPECT_FLOAT_EQ(scale.x, scale.y) << "one scale on both axes";
    }
    // The loop leaves the last case's design size set, and a new scene takes its size from that.
    EXPECT_EQ(Scene::create()->getContentSize(), engine::Size(960.f, 1280.f))
        << "a scene covers the design area";
}

TEST_F(DirectorTest, TheScreenIsTheFirstWindowSize) {
    director->setFrameSize(engine::Size(450.f, 800.f));
    director->setFrameSize(engine::Size(600.f, 800.f));
    director->setFrameSize(engine::Size(0.f, 800.f)); // ignored
    EXPECT_EQ(director->getFrameSize(), engine::Size(600.f, 800.f));
    // Later resizes move the frame size only; the screen size stays at the first one given.
    EXPECT_EQ(director->getScreenSize(), engine::Size(450.f, 800.f));
}

TEST_F(DirectorTest, TheInputSeamSeesEachFramesEventsAndMayReplaceThem) {
    using engine::InputEvent;
    // `seen` holds what the seam was shown and `delivered` what the listener received, so a
    // replaced event can be told from a lost one.
    std::vector<std::pair<std::uint64_t, InputEvent>> seen;
    std::vector<engine::KeyCode> delivered;
    auto key = engine::KeyboardListener::create();
    key->onKeyPressed = [&](engine::KeyCode code) {
        delivered.push_back(code);
        // Input queued while dispatching waits for the next frame.
        if (code == engine::KeyCode::A) {
            director->queueInput(InputEvent::keyEvent(true, engine::KeyCode::D));
        }
    };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(key, -1);
    bool replace = false;
    // The batch comes by reference ahead of dispatch, so editing the vector changes what listeners
    // hear in that frame.
    director->setInputSeam([&](std::uint64_t frame, std::vector<InputEvent>& events) {
        for (const InputEvent& e : events) {
            seen.emplace_back(frame, e);
        }
        if (replace) {
            // Runs after the loop above has recorded the batch, which is why `seen` still holds S
            // while W is the only event delivered.
            events.assign(1, InputEvent::keyEvent(true, engine::KeyCode::W));
        }
    });
    director->queueInput(InputEvent::keyEvent(true, engine::KeyCode::A));
    director->stepFrame(); // frame 0: A, which queues D
    director->stepFrame(); // frame 1: D
    replace = true;
    director->queueInput(InputEvent::keyEvent(true, engine::KeyCode::S));
    director->stepFrame(); // frame 2: the live S is replaced by W
    const std::vector<std::pair<std::uint64_t, InputEvent>> expected = {
        {0, InputEvent::keyEvent(true, engine::KeyCode::A)},
        {1, InputEvent::keyEvent(true, engine::KeyCode::D)},
        {2, InputEvent::keyEvent(true, engine::KeyCode::S)},
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(delivered,
              (std::vector<engine::KeyCode>{engine::KeyCode::A, engine::KeyCode::D, engine::KeyCode::W}));
    // The seam captures locals by reference, so it must be taken out before they go out of scope;
    // an empty function does that.
    director->setInputSeam({});
}

} // namespace
} // namespace enginetest
