#pragma once
// A sprite that plays a frame animation a given number of times, or forever, and tells when it
// is done. It keeps a private copy of the animation, so the caller's animation may be shared or
// changed without touching this sprite.

#include "engine/actions/Action.h"
#include "engine/nodes/Animation.h"
#include "engine/nodes/Sprite.h"

#include <functional>
#include <string>
#include <vector>

namespace zanfir {

class ZFAnimationSprite : public engine::Sprite {
public:
    static constexpr int kLoopForever = -1;
    using FinishCallback = std::function<void(ZFAnimationSprite*)>;

    // Shows the animation's first frame; nothing for a null animation.
    static engine::RefPtr<ZFAnimationSprite> create(engine::Animation* animation, int loops = kLoopForever);
    // The animation made from image files, `delay` seconds per frame.
    static engine::RefPtr<ZFAnimationSprite> create(const std::vector<std::string>& files, float delay,
                                                    int loops = kLoopForever);

    using Sprite::init;
    virtual bool init(engine::Animation* animation, int loops);
    virtual bool init(engine::Animation* animation);
    // Stops a running animation, then holds a copy of `animation` that plays `loops` passes per run.
    virtual void setAnimation(engine::Animation* animation, int loops);
    // Takes effect from the next runAnimation.
    virtual void setDelayPerUnit(float seconds);
    virtual void setSpriteFrame(std::size_t index);
    // Starts the animation from its first frame (restarting one that runs). With a finite loop
    // count, `onFinished` runs after the last pass; it is never called when looping forever.
    virtual void runAnimation(FinishCallback onFinished = {});
    // Stops the animation and shows its first frame.
    virtual void stopAnimation();
    virtual bool isRunningAnimation() const { return m_runningAnimation; }
    virtual void setRunningAnimation(bool running) { m_runningAnimation = running; }

    engine::Animation* getAnimation() const { return m_animation.get(); }
    int getLoops() const { return m_loops; }

private:
    // An animation as set, with the copy this sprite plays and its action once built.
    struct Prepared {
        engine::RefPtr<engine::Animation> source;
        engine::RefPtr<engine::Animation> copy;
        int loops = kLoopForever;
        engine::RefPtr<engine::Action> action;
    };
    // True when `prepared` still matches `animation` as given now (neither side changed since).
    static bool matches(const Prepared& prepared, const engine::Animation* animation, int loops);

    engine::RefPtr<engine::Animation> m_source;
    engine::RefPtr<engine::Animation> m_animation;
    int m_loops = kLoopForever;
    // The animation set before the current one, kept so switching back and forth (a fighter's
    // attack and idle) reuses its copy and action.
    Prepared m_previous;
    bool m_runningAnimation = false;
    engine::RefPtr<engine::Action> m_currentAction;
    // The action of the current animation and loop count, built on the first run and rerun after
    // that; dropped when the animation or its delay changes.
    engine::RefPtr<engine::Action> m_builtAction;
    FinishCallback m_onFinished;
};

} // namespace zanfir
