/*
 * Shows an animation's frames on a sprite by turning the interval's progress into a running frame
 * index. Frame count, loops and delay are read once in init() and fix the duration;
 * startWithTarget() remembers the sprite's region, which stop() puts back if the animation asks
 * for it.
 */
#include "engine/actions/Animate.h"

#include "engine/nodes/Sprite.h"

#include <cassert>
#include <cmath>

namespace engine {
namespace {
// The same tolerance for summed 1/60 s float steps as interval actions use for their end.
constexpr float kTimeEpsilon = 1e-4f;
} // namespace

RefPtr<Animate> Animate::create(Animation* animation) {
    return createObject<Animate>(animation);
}

bool Animate::init(Animation* animation) {
    assert(animation && "Animate needs an animation");
    if (!animation) {
        return false;
    }
    m_animation = animation;
    m_frameCount = animation->getFrameCount();
    m_loops = animation->getLoops();
    m_delay = animation->getDelayPerUnit();
    return initWithDuration(m_delay * static_cast<float>(m_frameCount * m_loops));
}

RefPtr<Action> Animate::clone() const {
    return create(m_animation.get());
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_sprite = dynamic_cast<Sprite*>(target);
    assert((m_sprite || !target) && "Animate runs on sprites only");
    // Matches no frame, so the first update() sets a region even for frame 0.
    m_currentFrame = -1;
    if (m_sprite) {
        m_originalFrame = m_sprite->getTextureRegion();
        update(0.f); // the first frame shows at once, not one step late
    }
}

void Animate::stop() {
    if (m_sprite && m_animation->getRestoreOriginalFrame()) {
        m_sprite->setTextureRegion(m_originalFrame);
    }
    m_sprite = nullptr;
    m_originalFrame = TextureRegion();
    ActionInterval::stop();
}

void Animate::update(float t) {
    if (!m_sprite || m_frameCount == 0) {
        return;
    }
    // With 4 frames, 2 loops and a delay of 0.1, the duration is 0.8; t = 0.5 gives 4 elapsed
    // units, which is frame 0 of the second loop. At t = 1 the unit is 7, so frame 3 stays on
    // show. The tolerance added before the floor keeps a sum just short of a boundary from showing
    // the old frame one step longer.
    const std::size_t total = m_frameCount * m_loops;
    std::size_t unit = total - 1;
    if (t < 1.f && m_delay > 0.f) {
        const float elapsedUnits = t * getDuration() / m_delay;
        unit = static_cast<std::size_t>(std::floor(elapsedUnits + kTimeEpsilon / m_delay));
        unit = std::min(unit, total - 1);
    }
    const int frame = static_cast<int>(unit % m_frameCount);
    if (frame != m_currentFrame) {
        m_currentFrame = frame;
        m_sprite->setTextureRegion(m_animation->getFrames()[static_cast<std::size_t>(frame)]);
    }
}

} // namespace engine
