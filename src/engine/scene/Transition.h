#pragma once
// Scene transitions: a transition is a scene that shows the outgoing and the incoming scene
// for its duration and then hands over to the incoming one. Hooks: at the start the outgoing
// scene gets onExitTransitionDidStart and the incoming one onEnter; at the end the outgoing one
// gets onExit (and cleanup unless it stays on the stack) and the incoming one
// onEnterTransitionDidFinish.

#include "engine/math/Color.h"
#include "engine/scene/Scene.h"

namespace engine {

class TransitionScene : public Scene {
public:
    bool initWithDuration(float duration, Scene* incoming);
    Scene* getInScene() const { return m_in.get(); }
    Scene* getOutScene() const { return m_out.get(); }
    float getDuration() const { return m_duration; }
    // Set by the director just before the transition enters.
    void setOutScene(Scene* outgoing) { m_out = outgoing; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void visit(DrawList& list, const VisitState& parent) override;
    bool drawsChildrenItsOwnWay() const override { return true; }
    void walkInDrawOrder(const std::function<void(Node*)>& fn) override;

protected:
    // Draws both scenes at `progress` (0..1).
    virtual void drawTransition(DrawList& list, const VisitState& root, float progress) = 0;
    void finish();

    RefPtr<Scene> m_in;
    RefPtr<Scene> m_out;
    float m_duration = 0.f;
    float m_elapsed = 0.f;
    bool m_finished = false;
};

// Fades the outgoing scene into a colour, then the colour into the incoming scene.
class TransitionFade : public TransitionScene {
public:
    static RefPtr<TransitionFade> create(float duration, Scene* incoming, Color3B color = Color3B::black());
    using Scene::init;
    bool init(float duration, Scene* incoming, Color3B color);

protected:
    void drawTransition(DrawList& list, const VisitState& root, float progress) override;

private:
    Color3B m_fadeColor;
};

// Blends the incoming scene over the outgoing one.
class TransitionCrossFade : public TransitionScene {
public:
    static RefPtr<TransitionCrossFade> create(float duration, Scene* incoming);
    using Scene::init;
    bool init(float duration, Scene* incoming) { return initWithDuration(duration, incoming); }

protected:
    void drawTransition(DrawList& list, const VisitState& root, float progress) override;
};

} // namespace engine
