#include "screen/TUKButton.h"

#include "engine/actions/Actions.h"
#include "framework/ZFDirector.h"

#include <cassert>

namespace {

const char* pictureName(TUKType type) {
    switch (type) {
    case ROCK:
        return "TUK_btn_rock.png";
    case SCISSORS:
        return "TUK_btn_scissors.png";
    case PAPER:
        return "TUK_btn_paper.png";
    case ROCK_N_ROLL:
        return "TUK_btn_fever.png";
    default:
        return nullptr;
    }
}

} // namespace

engine::RefPtr<TUKButton> TUKButton::create(TUKType type) {
    engine::RefPtr<TUKButton> button(new TUKButton(type));
    if (!button->init()) {
        return nullptr;
    }
    return button;
}

bool TUKButton::init() {
    if (!Widget::init()) {
        return false;
    }
    initImage();
    initTouch();
    return true;
}

std::string TUKButton::getButtonImageFile(TUKType type) {
    const char* name = pictureName(type);
    assert(name && "TUKButton: no picture for this type");
    if (!name) {
        return "";
    }
    const char* folder = zanfir::ZFDirector::isPadResolution() ? "images/game/ipad/" : "images/game/";
    return std::string(folder) + name;
}

void TUKButton::initImage() {
    // A missing picture is logged by the sprite; the button then stays empty and zero-sized.
    m_image = engine::Sprite::create(getButtonImageFile(m_type));
    if (!m_image) {
        m_image = engine::Sprite::create();
    }
    const engine::Size size = m_image->getContentSize();
    m_image->setAnchorPoint({0.5f, 0.5f});
    m_image->setPosition(size.width / 2.f, size.height / 2.f);
    addChild(m_image, -1);
    setContentSize(size);
}

void TUKButton::initTouch() {
    setTouchEnabled(true);
    setTouchEventCallback([this](engine::Widget*, TouchEventType event) { onTouchEvent(event); });
}

void TUKButton::onTouchEvent(TouchEventType event) {
    // Presses count on touch-down: a tap must not wait for the finger to lift.
    if (event != TouchEventType::Began) {
        return;
    }
    // The listener may take the button off the screen; the pulse still needs it.
    engine::RefPtr<TUKButton> keepAlive(this);
    if (m_onClickListener) {
        auto listener = m_onClickListener; // the listener may replace itself
        listener(this);
    }
    pulse();
}

void TUKButton::pulse() {
    // Built once and run again on every press: a press comes with every tap of a run.
    if (!m_pulse) {
        m_pulse = engine::Sequence::create(engine::ScaleTo::create(kPulseUpDuration, kPulseScale),
                                           engine::ScaleTo::create(kPulseDownDuration, 1.f));
    }
    // Stopping only what runs keeps the picture's slot in the action manager (stopping all drops
    // it, and the next run rebuilds it).
    const std::size_t running = m_image->getNumberOfRunningActions();
    if (running == 1 && m_pulse->getTarget()) {
        m_image->stopAction(m_pulse.get());
    } else if (running > 0) {
        m_image->stopAllActions();
    }
    m_image->runAction(m_pulse.get());
}
