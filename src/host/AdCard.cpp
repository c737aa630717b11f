/*
 * Builds the ad screen once in init, then derives everything that moves from m_elapsed, which
 * update advances: the stripes, the bar and the seconds text. Reaching the end of the countdown
 * and closing are separate reports, and closing stops the updates. The raw node pointers are
 * borrowed from the child tree and stay null when a node could not be made, so they are checked
 * before use.
 */
#include "host/AdCard.h"

#include "host/HostUi.h"

#include "engine/core/Director.h"
#include "engine/nodes/ColorLayer.h"

#include <cmath>
#include <cstdio>

namespace host {
namespace {

using engine::Color3B;
using engine::Color4B;
using engine::ColorLayer;
using engine::RefPtr;

// Layout on the design area (y up), in points.
constexpr float kBadgeSize = 150.f;
constexpr float kBadgeMargin = 40.f;
constexpr float kVideoHeight = 560.f;
constexpr float kBarWidth = 560.f;
constexpr float kBarHeight = 26.f;
constexpr float kBarY = 260.f;
constexpr float kCloseSize = 96.f;
constexpr int kStripes = 8;
constexpr float kStripeSpeed = 140.f; // points per second the video's stripes move
const Color4B kAdYellow(255, 204, 0, 255);
const Color4B kBackground(16, 16, 22, 255);

} // namespace

RefPtr<AdCard> AdCard::create(std::function<void()> onCountdownEnd, std::function<void()> onClose) {
    return engine::createObject<AdCard>(std::move(onCountdownEnd), std::move(onClose));
}

bool AdCard::init(std::function<void()> onCountdownEnd, std::function<void()> onClose) {
    if (!Node::init()) {
        return false;
    }
    m_onCountdownEnd = std::move(onCountdownEnd);
    m_onClose = std::move(onClose);
    const engine::Size s = engine::Director::getInstance()->getDesignSize();
    // Must come before addVideo, which reads the content size to lay out the screen and its
    // stripes.
    setContentSize(s);

    // Takes every touch that is not for the close button.
    if (auto catcher = ui::makeScreenCatcher(Color3B(kBackground.r, kBackground.g, kBackground.b), 255)) {
        addChild(catcher, -10);
    }
    addVideo();

    if (auto badge = ColorLayer::create(kAdYellow, kBadgeSize, kBadgeSize * 0.6f)) {
        badge->setPosition(kBadgeMargin, s.height - kBadgeMargin - kBadgeSize * 0.6f);
        ui::addLabel(badge.get(), "AD", 64, engine::Vec2(kBadgeSize / 2, kBadgeSize * 0.3f),
                     Color4B(0, 0, 0, 255));
        addChild(badge);
    }
    ui::addLabel(this, "REWARDED VIDEO", 44,
                 engine::Vec2(s.width / 2, s.height / 2 + kVideoHeight / 2 + 70.f), kAdYellow);
    ui::addLabel(this, "Desktop test ad\nWatch to the end for the reward", 26,
                 engine::Vec2(s.width / 2, kBarY - 130.f));

    if (auto back = ColorLayer::create(Color4B(70, 70, 80, 255), kBarWidth, kBarHeight)) {
        back->setPosition((s.width - kBarWidth) / 2, kBarY);
        addChild(back);
    }
    if (auto fill = ColorLayer::create(kAdYellow, kBarWidth, kBarHeight)) {
        fill->setPosition((s.width - kBarWidth) / 2, kBarY);
        m_fill = fill.get();
        addChild(fill);
    }
    m_secondsLeft = ui::addLabel(this, "", 34, engine::Vec2(s.width / 2, kBarY - 50.f));
    if (auto button = ui::makeButton(
            "X", engine::Size(kCloseSize, kCloseSize), Color3B(200, 40, 40), [this] { close(); }, 52.f)) {
        button->setPosition(s.width - kBadgeMargin - kCloseSize / 2,
                            s.height - kBadgeMargin - kCloseSize / 2);
        m_closeButton = button.get();
        addChild(button, 10);
    }

    ui::listenForBack(this, [this] { close(); });

    // Draws the state at zero seconds now; otherwise the bar would show at full width, with no
    // text below it, until the first update.
    showProgress();
    scheduleUpdate();
    return true;
}

// Diagonal-looking stripes sliding across a clipped screen: something moves while it "plays".
void AdCard::addVideo() {
    const engine::Size s = getContentSize();
    auto screen = engine::Layout::create();
    if (!screen) {
        return;
    }
    screen->setContentSize(engine::Size(s.width, kVideoHeight));
    screen->setPosition(0.f, (s.height - kVideoHeight) / 2);
    screen->setBackgroundColor(Color3B(40, 60, 140));
    screen->setClippingEnabled(true);
    const Color4B colours[] = {Color4B(80, 120, 230, 255), Color4B(250, 120, 60, 255),
                               Color4B(60, 190, 120, 255)};
    // The spacing is a quarter of the card's width, so eight stripes span twice that width and
    // some wait off screen. Each stripe is half a spacing wide, which leaves gaps as wide as the
    // stripes.
    const float width = s.width / (kStripes / 2.f);
    for (int i = 0; i < kStripes; ++i) {
        if (auto stripe = ColorLayer::create(colours[i % 3], width * 0.5f, kVideoHeight * 1.6f)) {
            stripe->setRotation(20.f);
            stripe->setPosition(i * width - width, -kVideoHeight * 0.3f);
            // The tag is the stripe's index, from which update works out its place on each frame.
            stripe->setTag(i);
            screen->addChild(stripe);
        }
    }
    ui::addLabel(screen.get(), "PLAYING", 40, engine::Vec2(s.width / 2, kVideoHeight / 2),
                 Color4B(255, 255, 255, 255), 1);
    m_video = screen.get();
    addChild(screen);
}

void AdCard::update(float dt) {
    // A card that was closed early must not go on to reach the end of its countdown and report a
    // reward.
    if (m_closed) {
        return;
    }
    m_elapsed += dt;
    if (m_video) {
        const float width = getContentSize().width / (kStripes / 2.f);
        for (const auto& child : m_video->getChildren()) {
            // Stripes carry the tags 0 to 7; a child with a negative tag stays where it is.
            if (child->getTag() < 0) {
                continue;
            }
            // Wraps each stripe round a loop of eight spacings, then shifts it one spacing left so
            // that it enters from outside. With a card 800 wide the spacing is 200 and the loop
            // 1600: stripe 7 starts at 1200, and after 2 seconds 1400 + 280 wraps to 80, giving
            // -120.
            const float x =
                std::fmod(child->getTag() * width + m_elapsed * kStripeSpeed, kStripes * width) - width;
            child->setPositionX(x);
        }
    }
    showProgress();
    if (!m_ended && isCountdownOver()) {
        // Set before the call, so the report is made once although m_elapsed keeps growing and the
        // condition stays true.
        m_ended = true;
        if (m_onCountdownEnd) {
            m_onCountdownEnd();
        }
    }
}

void AdCard::showProgress() {
    const float done = std::fmin(m_elapsed / kVideoSeconds, 1.f);
    if (m_fill) {
        m_fill->setScaleX(done);
    }
    if (m_secondsLeft) {
        // Rounds up, so the text starts at 5 and shows 1 during the last second. The small
        // subtraction absorbs float error: at 3.99995 seconds the remainder 1.00005 would round up
        // to 2, but gives 1. Capping the elapsed time keeps a long frame from making the remainder
        // run far below zero.
        const int left =
            static_cast<int>(std::ceil(kVideoSeconds - std::fmin(m_elapsed, kVideoSeconds) - 1e-4f));
        char text[48];
        if (left > 0) {
            std::snprintf(text, sizeof text, "Reward in %d s", left);
        } else {
            std::snprintf(text, sizeof text, "Reward earned - close the ad");
        }
        m_secondsLeft->setString(text);
    }
}

void AdCard::close() {
    if (m_closed) {
        return;
    }
    // Set before the handler runs, so a second press, or a close from inside the handler, returns
    // above.
    m_closed = true;
    RefPtr<AdCard> keep(this); // the handler removes the card from the overlay
    if (m_onClose) {
        m_onClose();
    }
}

} // namespace host
