/*
 * Flies a tappable balloon across the screen until it is removed. init() sizes the node from its
 * picture and lays a touch area over it; move() then needs that size to start and end just out of
 * sight. A crossing is one action sequence whose last step calls move() again, so side, height and
 * hops are drawn anew. move() and remove() both stop the running actions first, so the later call
 * wins.
 */
#include "popups/GiftBox.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/platform/Random.h"
#include "framework/ZFNodeUtils.h"

#include <algorithm>
#include <vector>

using engine::RefPtr;
using engine::Vec2;

namespace {

const std::vector<std::string> kFrames = {"images/game/balloon_boost1.png", "images/game/balloon_boost2.png"};
constexpr float kBandBottom = 0.25f;
constexpr float kBandTop = 0.75f;
constexpr float kBaseLow = 0.35f;
constexpr float kBaseHigh = 0.65f;

} // namespace

RefPtr<GiftBox> GiftBox::create(GiftType type) {
    return engine::createObject<GiftBox>(type);
}

bool GiftBox::init(GiftType type) {
    if (!Node::init()) {
        return false;
    }
    m_type = type;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // Lets the fade in remove() reach the picture, which is a child.
    setCascadeOpacityEnabled(true);
    m_image = zanfir::ZFAnimationSprite::create(kFrames, kFrameDelay);
    if (m_image) {
        const engine::Size size = m_image->getContentSize();
        m_image->setAnchorPoint(Vec2(0.5f, 0.5f));
        m_image->setPosition(size.width / 2.f, size.height / 2.f);
        setContentSize(size);
        addChild(m_image);
        m_image->runAnimation();
    }
    RefPtr<engine::Widget> touch = zanfir::ZFNodeUtils::createTouchNode();
    touch->setAnchorPoint(Vec2(0.f, 0.f));
    touch->setPosition(0.f, 0.f);
    touch->setContentSize(getContentSize());
    touch->setClickCallback([this](engine::Widget*) {
        if (m_onClickListener) {
            // The listener may remove the box or set another listener, so both are held until the
            // call returns.
            const RefPtr<GiftBox> keepAlive(this);
            const OnClickListener listener = m_onClickListener;
            listener(this);
        }
    });
    addChild(touch);
    return true;
}

void GiftBox::move(float delay) {
    stopAllActions();
    const engine::Size window = engine::Director::getInstance()->getVisibleSize();
    const float w = getContentSize().width;
    // Half a width outside: a box 100 wide on a screen 720 wide travels between -50 and 770.
    const float left = -w / 2.f;
    const float right = window.width + w / 2.f;
    const float bandLow = window.height * kBandBottom;
    const float bandHigh = window.height * kBandTop + kBandTopExtra;

    engine::Random* random = engine::Random::getInstance();
    const bool fromLeft = random->nextInt(0, 1) == 1;
    const float direction = fromLeft ? 1.f : -1.f;
    const float startX = fromLeft ? left : right;
    const float endX = fromLeft ? right : left;
    const float y = static_cast<float>(random->nextInt(static_cast<int>(window.height * kBaseLow),
                                                       static_cast<int>(window.height * kBaseHigh)));
    setPosition(startX, y);

    const int hops = random->nextInt(kMinHops, kMaxHops);
    const float hopDuration = kCrossingSeconds / static_cast<float>(hops);
    // A third of a hop, negative when flying left: a width of 720 with 3 hops gives 80, so 240 a
    // hop.
    const float step = window.width / (3.f * static_cast<float>(hops)) * direction;

    std::vector<RefPtr<engine::FiniteTimeAction>> steps;
    steps.push_back(engine::Delay::create(delay));
    float x = startX;
    for (int i = 0; i < hops; ++i) {
        // Even hops go up, odd ones down. On a screen 700 high, a base of 245 would dip to 165 and
        // is held at 175.
        const float peak = std::clamp(i % 2 == 0 ? y + kHopRise : y - kHopRise, bandLow, bandHigh);
        // The last hop runs to endX and so absorbs the box's own width: with the 100 wide box and
        // 3 hops it goes from 430 to 770, not to 670.
        const float endOfHop = i == hops - 1 ? endX : x + 3.f * step;
        steps.push_back(engine::BezierTo::create(
            hopDuration,
            engine::BezierPath{Vec2(x + step, peak), Vec2(x + 2.f * step, peak), Vec2(endOfHop, y)}));
        x = endOfHop;
    }
    steps.push_back(engine::Delay::create(kPauseBetweenCrossings));
    steps.push_back(engine::Call::create([this] { move(0.f); }));
    runAction(engine::Sequence::create(std::move(steps)));
}

void GiftBox::remove() {
    // Without this the drift could reach its last step during the fade, and move() would stop the
    // fade before the box is removed.
    stopAllActions();
    runAction(
        engine::Sequence::create(engine::FadeOut::create(kFadeOutDuration), engine::RemoveSelf::create()));
}
