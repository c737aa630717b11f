/*
 * Runs the frame loop and owns the scene stack, the running scene and the overlay. Scene requests
 * change the stack at once but only record the next scene; update() installs it after the posted
 * functions and before input, timers and actions. A transition runs as a scene of its own until
 * finishTransition() puts its incoming scene in its place, both on the stack and on screen.
 * Main-thread code drives all of this except postToMainThread(), which shares the instance pointer
 * with other threads under a mutex.
 */
#include "engine/core/Director.h"

#include <mutex>

#include "engine/base/Log.h"
#include "engine/scene/Transition.h"

#include <algorithm>

namespace engine {
namespace {
Director* g_director = nullptr;
// Guards g_director against workers posting while it goes, and holds what they post meanwhile.
std::mutex g_postMutex;
std::vector<std::function<void()>> g_orphanPosts;
} // namespace

Director* Director::getInstance() {
    if (!g_director) {
        // Declared outside the locked block so that the old functions are destroyed after the
        // mutex is free; a capture whose destructor posts again would otherwise lock it twice.
        std::vector<std::function<void()>> orphans;
        {
            std::lock_guard<std::mutex> lock(g_postMutex);
            g_director = new Director();
            orphans.swap(g_orphanPosts);
        }
        // Their captures are released here, on the main thread.
    }
    return g_director;
}

// The lock is held through the hand-over to the scheduler, so destroyInstance() cannot delete the
// director between the check and the call.
void Director::postToMainThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(g_postMutex);
    if (g_director) {
        g_director->m_scheduler.performInMainThread(std::move(fn));
    } else {
        g_orphanPosts.push_back(std::move(fn));
    }
}

Director* Director::getInstanceIfExists() {
    return g_director;
}

void Director::destroyInstance() {
    if (!g_director) {
        return;
    }
    // Scenes end while the instance pointer is still set, so their exit hooks can still reach this
    // director.
    g_director->endScenes();
    // Nodes still alive elsewhere must not reach back into a director being deleted.
    Director* d = g_director;
    {
        std::lock_guard<std::mutex> lock(g_postMutex);
        g_director = nullptr;
    }
    delete d;
}

Director::Director() = default;

Director::~Director() {
    m_eventDispatcher.removeAllEventListeners();
    m_actionManager.removeAllActions();
    m_scheduler.unscheduleAll();
}

void Director::endScenes() {
    // A scene that was requested but not yet installed is forgotten first, so its enter hooks are
    // not run from here.
    m_nextScene.reset();
    if (m_runningScene) {
        RefPtr<Scene> running = std::move(m_runningScene);
        // The two scenes of an unfinished transition are running too; they get their exit hooks
        // like any running scene (the transition does not own them as children).
        RefPtr<Scene> in, out;
        if (auto* transition = dynamic_cast<TransitionScene*>(running.get())) {
            in = transition->getInScene();
            out = transition->getOutScene();
        }
        if (out && out->isRunning()) {
            out->onExit(); // its exit began with the transition
        }
        for (Scene* s : {running.get(), in.get()}) {
            if (s && s->isRunning()) {
                s->onExitTransitionDidStart();
                s->onExit();
            }
        }
        for (Scene* s : {out.get(), running.get(), in.get()}) {
            if (s) {
                s->cleanup();
            }
        }
    }
    for (auto& s : m_sceneStack) {
        s->cleanup();
    }
    m_sceneStack.clear();
    // Moving the pointer out first makes hasOverlay() false while the exit hooks run.
    if (RefPtr<Node> overlay = std::move(m_overlay)) {
        overlay->onExitTransitionDidStart();
        overlay->onExit();
        overlay->cleanup();
    }
    m_eventDispatcher.setOverlay(nullptr);
    m_eventDispatcher.setScene(nullptr);
    m_inputQueue.clear();
    m_eventQueue.clear();
}

void Director::setDesignResolutionSize(float width, float height) {
    if (width > 0.f && height > 0.f) {
        m_designSize = Size(width, height);
    }
}

void Director::setFrameSize(Size pixels) {
    if (pixels.width > 0.f && pixels.height > 0.f) {
        m_frameSize = pixels;
        if (!m_screenSizeSet) {
            m_screenSize = pixels;
            m_screenSizeSet = true;
        }
    }
}

Vec2 Director::getDesignToWindowScale() const {
    const float scale = getDesignFit().scale;
    return {scale, scale};
}

Vec2 Director::convertWindowToDesign(Vec2 pixel) const {
    return getDesignFit().toDesign(pixel);
}

bool Director::isInDesignArea(Vec2 pixel) const {
    return getDesignFit().containsWindowPoint(pixel);
}

void Director::setAnimationInterval(float seconds) {
    if (seconds > 0.f) {
        m_animationInterval = seconds;
    }
}

void Director::queueInput(std::function<void(EventDispatcher&)> event) {
    m_inputQueue.push_back(std::move(event));
}

void Director::queueInput(const InputEvent& event) {
    m_eventQueue.push_back(event);
}

void Director::runWithScene(Scene* scene) {
    if (m_runningScene || !m_sceneStack.empty()) {
        Log::warning("runWithScene: a scene is already running; replacing it");
    }
    replaceScene(scene);
}

// With a stack of A, B, replacing by C gives A, C at once, while B stays the running scene until
// the next update. A second call before that update overwrites C, so the last request wins.
void Director::replaceScene(Scene* scene) {
    if (!scene) {
        return;
    }
    if (m_sceneStack.empty()) {
        m_sceneStack.emplace_back(scene);
    } else {
        m_sceneStack.back() = scene;
    }
    m_nextScene = scene;
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        return;
    }
    m_sceneStack.emplace_back(scene);
    m_nextScene = scene;
}

// Popping the last scene asks the application to end and leaves that scene in place. From A, B the
// stack becomes A, which enters again at the next update.
void Director::popScene() {
    if (m_sceneStack.size() <= 1) {
        end();
        return;
    }
    m_sceneStack.pop_back();
    m_nextScene = m_sceneStack.back();
}

// Whether a scene is cleaned up depends on the stack at this moment, so callers must have updated
// the stack before they call this.
void Director::leaveScene(Scene* scene, bool exitHooks) {
    if (!scene) {
        return;
    }
    if (exitHooks && scene->isRunning()) {
        scene->onExit();
    }
    // A scene pushed over stays on the stack and keeps its timers and actions (paused).
    if (std::find(m_sceneStack.begin(), m_sceneStack.end(), scene) == m_sceneStack.end()) {
        scene->cleanup();
    }
}

void Director::installNextScene() {
    // Taking the request out first means that a scene change asked for by one of the hooks below
    // is kept for the next update instead of being lost.
    RefPtr<Scene> next = std::move(m_nextScene);
    // This reference keeps the old scene alive after m_runningScene is overwritten, since a
    // replaced scene is no longer on the stack.
    RefPtr<Scene> old = m_runningScene;
    auto* transition = dynamic_cast<TransitionScene*>(next.get());
    bool finishEntering = false;

    if (auto* interrupted = dynamic_cast<TransitionScene*>(old.get())) {
        // A new scene arrived before the running transition ended: both of its scenes leave.
        RefPtr<Scene> in(interrupted->getInScene());
        RefPtr<Scene> out(interrupted->getOutScene());
        interrupted->onExit();
        interrupted->cleanup();
        // When the outgoing scene is itself the next one, its exit hook is skipped and it simply
        // goes on running.
        leaveScene(out.get(), out != next);
        if (transition) {
            old = in; // the new transition fades out of it
        } else if (in != next) {
            if (in->isRunning()) {
                in->onExitTransitionDidStart();
            }
            leaveScene(in.get(), true);
        } else {
            finishEntering = true; // it is shown now without a transition: its entry is over
        }
    } else if (old && !transition) {
        // Only a switch without a transition ends the old scene here; otherwise it becomes the
        // transition's outgoing scene and leaves in finishTransition().
        old->onExitTransitionDidStart();
        old->onExit();
        leaveScene(old.get(), false);
    }
    m_runningScene = next;
    m_eventDispatcher.setScene(next.get());
    m_eventDispatcher.setInputEnabled(transition == nullptr);
    if (transition) {
        transition->setOutScene(old.get());
    }
    // A scene taken over from an interrupted transition may already be running, and entering it
    // again would repeat its enter hooks.
    if (!next->isRunning()) {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    } else if (finishEntering) {
        next->onEnterTransitionDidFinish();
    }
}

void Director::finishTransition(Scene* incoming) {
    // The stack entry and m_runningScene are both overwritten below, so this reference keeps the
    // transition alive for its own exit and cleanup.
    RefPtr<Scene> transition = m_runningScene;
    auto* t = dynamic_cast<TransitionScene*>(transition.get());
    // A call that does not come from the transition now running, such as one already interrupted,
    // changes nothing.
    if (!t || t->getInScene() != incoming) {
        return;
    }
    RefPtr<Scene> in(incoming);
    RefPtr<Scene> out(t->getOutScene());
    // The incoming scene takes the transition's stack slot before leaveScene() looks at the stack.
    // A scene that was pushed over is still found there and exits without cleanup.
    for (auto& s : m_sceneStack) {
        if (s == transition) {
            s = in;
        }
    }
    leaveScene(out.get(), true);
    m_runningScene = in;
    m_eventDispatcher.setScene(in.get());
    m_eventDispatcher.setInputEnabled(true);
    transition->onExit();
    transition->cleanup();
    in->onEnterTransitionDidFinish();
}

void Director::addOverlay(Node* node, int localZOrder) {
    if (!node) {
        return;
    }
    if (!m_overlay) {
        // The container enters before it gets its first child, so that nodes added to it start
        // running at once.
        m_overlay = Node::create();
        m_overlay->onEnter();
        m_overlay->onEnterTransitionDidFinish();
        m_eventDispatcher.setOverlay(m_overlay.get());
    }
    m_overlay->addChild(node, localZOrder);
}

void Director::removeOverlay(Node* node) {
    // Only direct children of the container are removed; a node parented elsewhere is left alone.
    if (node && m_overlay && node->getParent() == m_overlay.get()) {
        m_overlay->removeChild(node, true);
    }
}

void Director::update(float dt) {
    if (m_stopped) {
        return;
    }
    // Posted functions come first so that a scene change they request is installed in this same
    // update.
    m_scheduler.runPostedFunctions();
    if (m_nextScene) {
        installNextScene();
    }
    dispatchInput();
    m_scheduler.update(dt);
    m_actionManager.update(dt);
    // Counted at the end, so the first update dispatches its input as frame 0, and a dispatch
    // between updates already carries the number of the next one.
    ++m_frameCount;
    m_totalTime += dt;
}

void Director::dispatchInput() {
    // The last test stops a handler that calls dispatchInput() itself from disturbing the buffers
    // being walked.
    if (m_stopped || m_nextScene || m_dispatchingInput) {
        return;
    }
    // Handlers may queue more input: it waits for the next dispatch.
    m_dispatchingInput = true;
    if (!m_inputQueue.empty()) {
        // The buffer is empty before the swap, so the queue starts empty again and both vectors
        // keep their storage.
        m_inputDispatching.swap(m_inputQueue);
        for (auto& event : m_inputDispatching) {
            event(m_eventDispatcher);
        }
        m_inputDispatching.clear();
    }
    // Swapped even when nothing is queued, because the seam runs on every dispatch and may put
    // events into an empty list.
    m_eventsInDispatch.swap(m_eventQueue);
    if (m_inputSeam) {
        m_inputSeam(m_frameCount, m_eventsInDispatch);
    }
    for (const InputEvent& event : m_eventsInDispatch) {
        event.deliverTo(m_eventDispatcher);
    }
    m_eventsInDispatch.clear();
    m_dispatchingInput = false;
}

void Director::render() {
    ++m_renderCount;
    // isMakingPictures() measures from here: after a render at frame 100 it stays true up to frame
    // 116 and turns false at 117.
    m_frameCountAtRender = m_frameCount;
    m_drawList.clear();
    if (m_runningScene) {
        m_runningScene->visit(m_drawList, VisitState{});
    }
    if (m_overlay) {
        m_overlay->visit(m_drawList, VisitState{});
    }
}

// While the loop is stopped the update does nothing, but the draw list is still rebuilt from the
// unchanged frame.
void Director::stepFrame() {
    update(m_animationInterval);
    render();
}

} // namespace engine
