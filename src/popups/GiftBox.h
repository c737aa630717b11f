#pragma once
// The balloon that offers a gift: a small two-frame animation that drifts across the screen in
// random arcs, over and over, until it is tapped or removed. A tap only calls the click
// listener; the gift manager decides what follows.
//
// The crossing is drawn with the engine's shared random generator: a side (flying rightwards
// from the left or leftwards from the right), a base height between 35 % and 65 % of the
// screen, and 2 to 4 hops that alternate up and down by kHopRise (peaks held within the band
// from a quarter of the screen to three quarters plus kBandTopExtra). A crossing takes
// kCrossingSeconds; 1 s after leaving the screen the box crosses again.

#include "engine/scene/Node.h"
#include "framework/ZFAnimationSprite.h"
#include "rules/GiftRewardItem.h"

#include <functional>

class GiftBox : public engine::Node {
public:
    using OnClickListener = std::function<void(engine::Node*)>;

    static constexpr float kFrameDelay = 0.5f;
    static constexpr float kCrossingSeconds = 16.f;
    static constexpr float kHopRise = 80.f;
    static constexpr float kBandTopExtra = 110.f;
    static constexpr float kPauseBetweenCrossings = 1.f;
    static constexpr float kFadeOutDuration = 0.1f;
    static constexpr int kMinHops = 2;
    static constexpr int kMaxHops = 4;

    static engine::RefPtr<GiftBox> create(GiftType type);
    bool init(GiftType type);

    virtual GiftType getType() const { return m_type; }
    virtual OnClickListener getOnClickListener() const { return m_onClickListener; }
    virtual void setOnClickListener(OnClickListener listener) { m_onClickListener = std::move(listener); }

    // Starts an endless drift after `delay` seconds (replacing any drift under way).
    void move(float delay);
    // Fades out over kFadeOutDuration, then leaves its parent.
    void remove();

    zanfir::ZFAnimationSprite* getImage() const { return m_image.get(); }

private:
    GiftType m_type = GiftType::NONE;
    OnClickListener m_onClickListener;
    engine::RefPtr<zanfir::ZFAnimationSprite> m_image;
};
