#pragma once
// Plays a frame animation on a sprite: frame i of pass p shows from (p x frames + i) x delay
// seconds after the start. Frame changes land on exact frame steps: at 0.5 s per frame and
// 1/60 s steps the second frame shows on the 30th step. The action lasts frames x delay x
// loops; at its end the sprite keeps the last frame, or gets its picture from before the play
// back when the animation restores the original frame (also when the action is stopped early).
// The action keeps its animation alive and plays it as it was when the action was made (its
// duration must not change under a sequence that holds it); make a new action after changing
// the animation.

#include "engine/actions/Action.h"
#include "engine/nodes/Animation.h"

namespace engine {

class Sprite;

class Animate : public ActionInterval {
public:
    static RefPtr<Animate> create(Animation* animation);
    bool init(Animation* animation);

    Animation* getAnimation() const { return m_animation.get(); }
    // The index of the frame shown, or -1 before the first update.
    int getCurrentFrameIndex() const { return m_currentFrame; }

    RefPtr<Action> clone() const override;
    // The target must be a sprite; any other node is left unchanged.
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    RefPtr<Animation> m_animation;
    Sprite* m_sprite = nullptr;
    TextureRegion m_originalFrame;
    int m_currentFrame = -1;
    // Frames, passes and delay when the action was made.
    std::size_t m_frameCount = 0;
    unsigned m_loops = 1;
    float m_delay = 0.f;
};

} // namespace engine
