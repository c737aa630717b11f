/*
 * Plays a private copy of an animation through an action that is built on the first run and reused
 * while it stays valid. setAnimation finds or makes the copy, runAnimation builds the action
 * around it and starts it, and stopAnimation or the closing call of a finite run lets it go.
 * m_animation, m_loops and m_builtAction belong together: the action is built from the other two,
 * so a change to either must replace or drop it.
 */
#include "framework/ZFAnimationSprite.h"

#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "framework/ZFNodeUtils.h"

#include <cassert>

namespace zanfir {
namespace {
// Passes the held copy plays per run; looping forever repeats a one-pass run.
unsigned passesFor(int loops) {
    return loops == ZFAnimationSprite::kLoopForever ? 1u : static_cast<unsigned>(loops);
}
} // namespace

engine::RefPtr<ZFAnimationSprite> ZFAnimationSprite::create(engine::Animation* animation, int loops) {
    return engine::createObject<ZFAnimationSprite>(animation, loops);
}

engine::RefPtr<ZFAnimationSprite> ZFAnimationSprite::create(const std::vector<std::string>& files,
                                                            float delay, int loops) {
    auto animation = ZFNodeUtils::createAnimation(files, delay);
    return create(animation.get(), loops);
}

bool ZFAnimationSprite::init(engine::Animation* animation, int loops) {
    if (!animation) {
        return false;
    }
    // An animation without frames starts as a plain sprite instead of failing.
    const bool shown =
        animation->getFrameCount() > 0 ? Sprite::init(animation->getFrames().front()) : Sprite::init();
    if (!shown) {
        return false;
    }
    setAnimation(animation, loops);
    return true;
}

bool ZFAnimationSprite::init(engine::Animation* animation) {
    return init(animation, kLoopForever);
}

void ZFAnimationSprite::setAnimation(engine::Animation* animation, int loops) {
    assert(animation && "setAnimation: null animation");
    if (!animation) {
        return;
    }
    // Stopped while the old animation is still in place, because stopAnimation shows that
    // animation's first frame.
    if (m_animation) {
        stopAnimation();
    }
    // This empties the members, so each path below has to move a complete set back into them.
    // m_loops is only copied, which is why the early return leaves it alone.
    Prepared current{std::move(m_source), std::move(m_animation), m_loops, std::move(m_builtAction)};
    if (matches(current, animation, loops)) {
        m_source = std::move(current.source);
        m_animation = std::move(current.copy);
        m_builtAction = std::move(current.action);
        return;
    }
    // Setting A and then B puts A in m_previous. Setting A again swaps the two, so A's copy and
    // action come back and B's wait in its place.
    if (matches(m_previous, animation, loops)) {
        std::swap(current, m_previous);
    } else {
        m_previous = std::move(current);
        current = Prepared{animation, animation->clone(), loops, nullptr};
        current.copy->setLoops(passesFor(loops));
    }
    m_source = std::move(current.source);
    m_animation = std::move(current.copy);
    m_loops = current.loops;
    m_builtAction = std::move(current.action);
}

bool ZFAnimationSprite::matches(const Prepared& prepared, const engine::Animation* animation, int loops) {
    const engine::Animation* copy = prepared.copy.get();
    // The copy is compared with the source as it is now, so a change on either side makes it
    // stale. After setDelayPerUnit(0.2) on the copy of a 0.1 animation, setting that animation
    // again makes a new copy.
    return prepared.source.get() == animation && copy && prepared.loops == loops &&
           copy->getLoops() == passesFor(loops) && copy->getDelayPerUnit() == animation->getDelayPerUnit() &&
           copy->getRestoreOriginalFrame() == animation->getRestoreOriginalFrame() &&
           copy->getFrames() == animation->getFrames();
}

void ZFAnimationSprite::setDelayPerUnit(float seconds) {
    if (m_animation) {
        m_animation->setDelayPerUnit(seconds);
        // Dropped so that the next run builds an action with the new delay; a run in progress is
        // still held by m_currentAction.
        m_builtAction.reset();
    }
}

void ZFAnimationSprite::setSpriteFrame(std::size_t index) {
    assert(m_animation && index < m_animation->getFrameCount() && "setSpriteFrame: no such frame");
    if (!m_animation || index >= m_animation->getFrameCount()) {
        return;
    }
    setTextureRegion(m_animation->getFrames()[index]);
}

void ZFAnimationSprite::runAnimation(FinishCallback onFinished) {
    // Also releases m_currentAction, so the reference count tested below is 1 unless something
    // besides m_builtAction still holds the action.
    stopAnimation();
    if (!m_animation) {
        return;
    }
    m_runningAnimation = true;
    m_onFinished = std::move(onFinished);
    // Rerun only an action no one else holds: one still referenced by the action manager's
    // frame (a rerun from a callback during the step) gets a fresh copy instead.
    if (!m_builtAction || m_builtAction->getReferenceCount() != 1) {
        auto animate = engine::Animate::create(m_animation.get());
        if (m_loops == kLoopForever) {
            m_builtAction = engine::RepeatForever::create(animate.get());
        } else {
            // `this` is captured bare: a counted reference would make the sprite and its stored
            // action keep each other alive.
            auto finished = engine::Call::create([this] {
                engine::RefPtr<ZFAnimationSprite> keepAlive(this);
                // Cleared before the callback, which therefore sees a stopped sprite and may start
                // the next run itself.
                m_currentAction.reset();
                m_runningAnimation = false;
                // Moved out first: the callback may run the animation again with a new one.
                FinishCallback done = std::move(m_onFinished);
                if (done) {
                    done(this);
                }
            });
            m_builtAction = engine::Sequence::create(animate, finished);
        }
    }
    m_currentAction = m_builtAction;
    runAction(m_currentAction.get());
}

void ZFAnimationSprite::stopAnimation() {
    if (m_currentAction) {
        // Moved out first, so the action outlives the stopAction call while m_currentAction is
        // already empty.
        engine::RefPtr<engine::Action> action = std::move(m_currentAction);
        stopAction(action.get());
    }
    // Checked here because setSpriteFrame asserts when the frame does not exist.
    if (m_animation && m_animation->getFrameCount() > 0) {
        setSpriteFrame(0);
    }
    m_runningAnimation = false;
}

} // namespace zanfir
