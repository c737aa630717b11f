#pragma once
// The frame loop and what it drives: the running scene (with a stack for pushed scenes), the
// scheduler, the action manager, the event dispatcher and the frame's draw list. A backend feeds
// it input and calls update() in fixed steps and render() when it wants a picture; headless runs
// call stepFrame() as fast as they like with identical results.
//
// One frame: posted cross-thread calls -> pending scene switch -> queued input -> scheduler
// (updates, timers) -> actions; render() then visits the running scene, then the overlay, into
// the draw list.

#include "engine/actions/ActionManager.h"
#include "engine/core/DesignFit.h"
#include "engine/core/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/InputEvent.h"
#include "engine/math/Size.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Scene.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Director {
public:
    static Director* getInstance();
    // Null when no director exists (used by destructors during shutdown).
    static Director* getInstanceIfExists();
    // Ends the scenes and deletes the director; the next getInstance() starts afresh.
    static void destroyInstance();
    // Any thread: `fn` runs on the main thread at the start of the next frame of the director
    // that exists then. With no director it is kept, and dropped on the main thread when the
    // next director is made, so a worker that outlives a director never reaches a deleted one.
    static void postToMainThread(std::function<void()> fn);

    Scheduler* getScheduler() { return &m_scheduler; }
    ActionManager* getActionManager() { return &m_actionManager; }
    EventDispatcher* getEventDispatcher() { return &m_eventDispatcher; }

    // --- Design area and window -----------------------------------------------------------
    // The design area is scaled to fit the window with its aspect kept and centred; bars fill
    // the rest (DesignFit).
    void setDesignResolutionSize(float width, float height);
    Size getDesignSize() const { return m_designSize; }
    Size getVisibleSize() const { return m_designSize; }
    Vec2 getVisibleOrigin() const { return {}; }
    // The window's drawable size in pixels; backends set it again after every resize.
    void setFrameSize(Size pixels);
    Size getFrameSize() const { return m_frameSize; }
    // The first frame size given: the window as the game was launched, which stands for a
    // device's screen. Decisions taken from the screen's shape read this, so resizing the
    // window only rescales the picture.
    Size getScreenSize() const { return m_screenSize; }
    DesignFit getDesignFit() const { return DesignFit::compute(m_designSize, m_frameSize); }
    // Window pixels (y down, origin top-left) to design points (y up).
    Vec2 convertWindowToDesign(Vec2 pixel) const;
    // False for a window pixel in the bars beside or above and below the design area.
    bool isInDesignArea(Vec2 pixel) const;
    // Window pixels per design point (the same on both axes).
    Vec2 getDesignToWindowScale() const;

    // --- Frame loop -----------------------------------------------------------------------
    float getAnimationInterval() const { return m_animationInterval; }
    void setAnimationInterval(float seconds);
    void stopAnimation() { m_stopped = true; }
    void startAnimation() { m_stopped = false; }
    bool isAnimationStopped() const { return m_stopped; }
    // Asks the application to end; the backend's loop sees isEndRequested() and leaves.
    void end() { m_endRequested = true; }
    bool isEndRequested() const { return m_endRequested; }

    // Advances the game by dt seconds. Does nothing while the loop is stopped.
    void update(float dt);
    // Visits the running scene into the draw list.
    void render();
    // update(getAnimationInterval()) then render().
    void stepFrame();
    const DrawList& getDrawList() const { return m_drawList; }
    std::uint64_t getFrameCount() const { return m_frameCount; }
    // Pictures made so far (render calls): a window runs one or more updates per picture.
    std::uint64_t getRenderCount() const { return m_renderCount; }
    // True when a picture was made within the last kMaxUpdatesPerPicture updates: the loop draws
    // what it updates (a window; a headless run draws nothing, or a screenshot long ago).
    static constexpr std::uint64_t kMaxUpdatesPerPicture = 16;
    bool isMakingPictures() const {
        return m_renderCount > 0 && m_frameCount - m_frameCountAtRender <= kMaxUpdatesPerPicture;
    }
    double getTotalTime() const { return m_totalTime; }

    // Input is queued by backends and tests and dispatched in the next update, in order.
    void queueInput(std::function<void(EventDispatcher&)> event);
    // Input as backends and bots make it. Value events go after the queued functions and pass
    // through the input seam below; a function queued by a test does not.
    void queueInput(const InputEvent& event);

    // The input seam: called at every dispatch of input (at least once per update), before the
    // value events are delivered, with the number of the frame they reach (the update running,
    // or the next one) and the events. A recorder reads them; a replayer replaces them (live
    // input then never reaches the game). An empty function removes it.
    using InputSeam = std::function<void(std::uint64_t frame, std::vector<InputEvent>& events)>;
    void setInputSeam(InputSeam seam) { m_inputSeam = std::move(seam); }
    // Dispatches the queued input now, between updates: a window calls it on a frame that runs
    // no update, so that the frame it presents already answers a tap. Waits for the next update
    // while the loop is stopped or a scene change is pending (that update installs it first).
    void dispatchInput();

    // --- Scenes ---------------------------------------------------------------------------
    // Scene changes take effect at the start of the next update. While a transition runs, new
    // touches and key presses are dropped (EventDispatcher::setInputEnabled).
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    // The scene being shown (a transition while one runs), or null.
    Scene* getRunningScene() const { return m_runningScene.get(); }
    // The scene that the next update will install, if any.
    Scene* getNextScene() const { return m_nextScene.get(); }
    std::size_t getSceneStackSize() const { return m_sceneStack.size(); }

    // Used by transitions: install `scene` now without calling its enter hooks again.
    void finishTransition(Scene* scene);

    // --- Overlay --------------------------------------------------------------------------
    // Nodes the engine draws over the running scene, outside it: full-screen things of the
    // platform (an ad, a system dialog) that no scene code can cover or remove, and that stay
    // through scene changes. While one is shown, touches and keys reach only listeners bound
    // to overlay nodes; the scene and fixed-priority listeners get none (custom events still
    // reach everyone). An added node enters at once (its timers, actions and listeners run);
    // a removed one exits and is cleaned up. The director holds each while it is shown.
    void addOverlay(Node* node, int localZOrder = 0);
    void removeOverlay(Node* node);
    bool hasOverlay() const { return m_overlay && m_overlay->getChildrenCount() > 0; }

private:
    Director();
    ~Director();
    void installNextScene();
    // The exit hooks (when asked) and, unless the scene stays on the stack, its cleanup.
    void leaveScene(Scene* scene, bool exitHooks);
    void endScenes();

    Scheduler m_scheduler;
    ActionManager m_actionManager;
    EventDispatcher m_eventDispatcher;
    DrawList m_drawList;

    Size m_designSize{720.f, 1280.f};
    Size m_frameSize{720.f, 1280.f};
    Size m_screenSize{720.f, 1280.f};
    bool m_screenSizeSet = false;
    float m_animationInterval = 1.f / 60.f;
    bool m_stopped = false;
    bool m_endRequested = false;
    std::uint64_t m_frameCount = 0;
    std::uint64_t m_renderCount = 0;
    std::uint64_t m_frameCountAtRender = 0;
    double m_totalTime = 0.0;

    std::vector<RefPtr<Scene>> m_sceneStack;
    RefPtr<Scene> m_runningScene;
    RefPtr<Scene> m_nextScene;
    // The parent of the overlay nodes, running from its creation; never part of a scene.
    RefPtr<Node> m_overlay;
    std::vector<std::function<void(EventDispatcher&)>> m_inputQueue;
    // The input being dispatched (kept to reuse its storage); a dispatch does not nest.
    std::vector<std::function<void(EventDispatcher&)>> m_inputDispatching;
    bool m_dispatchingInput = false;
    // Value events queued for the next dispatch, and the buffer the current one walks.
    std::vector<InputEvent> m_eventQueue;
    std::vector<InputEvent> m_eventsInDispatch;
    InputSeam m_inputSeam;
};

} // namespace engine
