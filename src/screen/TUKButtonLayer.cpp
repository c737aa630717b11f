/*
 * Builds the two button sets from placement tables, connects each press to a callback of the
 * layer, and keeps one set visible at a time by mode. All buttons also go into one list in table
 * order, sign buttons first, and the key lookup indexes that list by fixed positions. A single
 * skeleton animation serves as the hint for whichever button is due: showing it picks an animation
 * by button type, hiding it either resets it at once or fades it and then resets it. Game events
 * end in the same switch and hide calls that presses and callers use.
 */
#include "screen/TUKButtonLayer.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "framework/ZFDirector.h"
#include "framework/ZFNodeUtils.h"
#include "framework/ZFSpineHelper.h"
#include "rules/GameManager.h"

#include <cassert>

namespace {

// x = widthShare * window width + offset, at the buttons' common height.
struct ButtonPlace {
    // Picks the picture, the hint animation and, for sign buttons, the value passed to the
    // listener.
    TUKType type;
    engine::Vec2 anchor;
    float widthShare;
    float offset;
};

// The order sets indices 0 to 2 of m_buttons, which getButtonForKey relies on. In a window 720
// wide, rock's left edge is at x = 12, paper's centre at 360 and scissors' right edge at 708,
// because each anchor is the side that the offset is measured from.
const ButtonPlace kSignButtons[] = {
    {ROCK, {0.f, 0.5f}, 0.f, TUKButtonLayer::kSignButtonMargin},
    {PAPER, {0.5f, 0.5f}, 0.5f, 0.f},
    {SCISSORS, {1.f, 0.5f}, 1.f, -TUKButtonLayer::kSignButtonMargin},
};

// Left must come first: its position here becomes index 0, the value given to the fever listener
// and the button that gets mirrored.
const ButtonPlace kFeverButtons[] = {
    {ROCK_N_ROLL, {0.f, 0.5f}, 0.f, TUKButtonLayer::kFeverButtonMargin},
    {ROCK_N_ROLL, {1.f, 0.5f}, 1.f, -TUKButtonLayer::kFeverButtonMargin},
};

engine::Vec2 placeOf(const ButtonPlace& place, float winWidth) {
    return {place.widthShare * winWidth + place.offset, TUKButtonLayer::kButtonY};
}

} // namespace

engine::RefPtr<TUKButtonLayer> TUKButtonLayer::create() {
    return engine::createObject<TUKButtonLayer>();
}

bool TUKButtonLayer::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint({0.f, 0.f});
    setPosition(0.f, 0.f);
    // Must precede the buttons and the hint, which are placed from this size.
    setContentSize(engine::Director::getInstance()->getVisibleSize());
    // Sign buttons first, fever buttons second: this puts the fever pair at indices 3 and 4 of
    // m_buttons.
    if (!initNormalButtons() || !initFeverButtons()) {
        return false;
    }
    initTapHint();
    // Comes after the containers and the hint are built, because the event handlers use both.
    startListening();
    switchButton(NORMAL);
    return true;
}

void TUKButtonLayer::onExit() {
    stopListening();
    Node::onExit();
}

engine::Node* TUKButtonLayer::addContainer(GameMode mode) {
    engine::RefPtr<engine::Node> container = zanfir::ZFNodeUtils::createWinSizeNode();
    addChild(container);
    // A plain pointer is enough here: the container stays alive as a child of the layer.
    m_buttonContainers[mode] = container.get();
    return container.get();
}

bool TUKButtonLayer::initNormalButtons() {
    engine::Node* container = addContainer(NORMAL);
    const float width = getContentSize().width;
    for (const ButtonPlace& place : kSignButtons) {
        engine::RefPtr<TUKButton> button = TUKButton::create(place.type);
        if (!button) {
            return false;
        }
        button->setAnchorPoint(place.anchor);
        button->setPosition(placeOf(place, width));
        container->addChild(button);
        m_buttons.push_back(button);
        const TUKType type = place.type;
        button->setOnClickListener([this, type](engine::Node*) { onClickNormalButton(type); });
    }
    return true;
}

bool TUKButtonLayer::initFeverButtons() {
    engine::Node* container = addContainer(FEVER);
    const float width = getContentSize().width;
    int index = 0;
    TUKButton* left = nullptr;
    for (const ButtonPlace& place : kFeverButtons) {
        engine::RefPtr<TUKButton> button = TUKButton::create(place.type);
        if (!button) {
            return false;
        }
        button->setAnchorPoint(place.anchor);
        button->setPosition(placeOf(place, width));
        container->addChild(button);
        m_buttons.push_back(button);
        // The index is captured by value, since the loop goes on to increment it.
        button->setOnClickListener([this, index](engine::Node*) { onClickFeverButton(index); });
        if (index == 0) {
            left = button.get();
        }
        ++index;
    }
    // The fever picture faces one way; the left button shows it mirrored.
    left->getImage()->setFlippedX(true);
    return true;
}

void TUKButtonLayer::initTapHint() {
    m_tapHint = engine::SkeletonAnimation::create(kTapHintFile);
    m_tapHint->setAnchorPoint({0.f, 0.f});
    // The animations place the hint over the buttons themselves, relative to the window centre.
    const engine::Size size = getContentSize();
    m_tapHint->setPosition(size.width / 2.f, size.height / 2.f);
    addChild(m_tapHint); // after the containers: drawn above the buttons
    resetTapHint(m_tapHint.get());
}

engine::Node* TUKButtonLayer::getButtonContainer(GameMode mode) const {
    auto it = m_buttonContainers.find(mode);
    // A mode without a set gives null and adds no entry, so switchButton never meets a null
    // container.
    return it == m_buttonContainers.end() ? nullptr : it->second;
}

void TUKButtonLayer::setButtonTouchEnabled(bool enabled) {
    for (const auto& button : m_buttons) {
        button->setTouchEnabled(enabled);
    }
}

void TUKButtonLayer::touchLocked(float seconds) {
    setButtonTouchEnabled(false);
    if (seconds > 0.f) {
        scheduleOnce([this](float) { setButtonTouchEnabled(true); }, seconds, kTouchLockedKey);
    }
}

void TUKButtonLayer::switchButton(GameMode mode) {
    // Without this check, any other mode would match no container and hide both sets.
    if (mode != NORMAL && mode != FEVER) {
        return;
    }
    for (const auto& [containerMode, container] : m_buttonContainers) {
        container->setVisible(containerMode == mode);
    }
}

std::string TUKButtonLayer::getTapHintAnimation(TUKType type) {
    const char* name = nullptr;
    switch (type) {
    case ROCK:
        name = "tap_normal_left";
        break;
    case SCISSORS:
        name = "tap_normal_right";
        break;
    case PAPER:
        name = "tap_normal_center";
        break;
    case ROCK_N_ROLL:
        name = "tap_fever";
        break;
    default:
        // Leaves before the suffix is added, so the result stays empty and showTapHint can test
        // for it. A rock button on a pad gives "tap_normal_left_ipad".
        return "";
    }
    return zanfir::ZFDirector::isPadResolution() ? std::string(name) + kPadSuffix : std::string(name);
}

void TUKButtonLayer::showTapHint(const std::vector<TUKButton*>& buttons) {
    // The immediate hide also stops a fade still under way, whose last step would otherwise hide
    // the new hint.
    hideTapHint(false);
    if (buttons.empty() || !buttons.front()) {
        return;
    }
    const std::string animation = getTapHintAnimation(buttons.front()->getType());
    if (animation.empty()) {
        return;
    }
    m_tapHint->setVisible(true);
    m_tapHint->setAnimation(0, animation, true);
}

// A type that no button has ends in the empty list, which just hides the current hint.
void TUKButtonLayer::showTapHint(TUKType type) {
    for (const auto& button : m_buttons) {
        if (button->getType() == type) {
            showTapHint(std::vector<TUKButton*>{button.get()});
            return;
        }
    }
    showTapHint(std::vector<TUKButton*>{});
}

void TUKButtonLayer::showTapHintFeverMode() {
    std::vector<TUKButton*> fever;
    for (const auto& button : m_buttons) {
        if (button->getType() == ROCK_N_ROLL) {
            fever.push_back(button.get());
        }
    }
    showTapHint(fever);
}

void TUKButtonLayer::hideTapHint(bool animated) {
    m_tapHint->stopAllActions();
    if (!animated) {
        resetTapHint(m_tapHint.get());
        return;
    }
    // A fade stopped halfway leaves the hint partly transparent; the new one starts from full
    // opacity.
    m_tapHint->setOpacity(255);
    // The hint's own pointer, not the layer's: the call runs on the hint's timeline.
    engine::SkeletonAnimation* hint = m_tapHint.get();
    // Rerun only when no one else holds the fade (the action manager's frame may, for a hide
    // from inside an action step).
    if (!m_tapHintFade || m_tapHintFade->getReferenceCount() != 1) {
        // The reset runs as the last step, after the 0.1 s fade, so the next show finds the hint
        // opaque again.
        m_tapHintFade = engine::Sequence::create(engine::FadeOut::create(kTapHintFadeDuration),
                                                 engine::Call::create([hint] { resetTapHint(hint); }));
    }
    m_tapHint->runAction(m_tapHintFade.get());
}

void TUKButtonLayer::resetTapHint(engine::SkeletonAnimation* hint) {
    hint->setVisible(false);
    hint->setOpacity(255);
    zanfir::ZFSpineHelper::clearAnimation(hint, kClearAnimation);
}

void TUKButtonLayer::onClickNormalButton(TUKType type) {
    // Runs before the listener: if the listener shows the next hint, that call cancels this fade,
    // whereas hiding afterwards would fade the new hint out.
    hideTapHint(true);
    assert(m_onNormalButtonClickListener && "TUKButtonLayer: sign press without a listener");
    if (m_onNormalButtonClickListener) {
        m_onNormalButtonClickListener(type);
    }
}

// Leaves the hint alone, unlike a sign press; during fever it goes when the last fever block is
// hit.
void TUKButtonLayer::onClickFeverButton(int index) {
    assert(m_onFeverButtonClickListener && "TUKButtonLayer: fever press without a listener");
    if (m_onFeverButtonClickListener) {
        m_onFeverButtonClickListener(index);
    }
}

void TUKButtonLayer::onGameStart() {
    switchButton(NORMAL);
}

void TUKButtonLayer::onGameModeChanged(GameMode mode) {
    // The way back to the sign buttons is the game view's: the column may still start with
    // fever blocks when fever mode ends.
    if (mode == FEVER) {
        switchButton(FEVER);
    }
}

void TUKButtonLayer::onPreGameOver() {
    hideTapHint(false);
}

void TUKButtonLayer::onLastFeverBlockHit() {
    hideTapHint(true);
}

TUKButton* TUKButtonLayer::getButtonForKey(engine::KeyCode key) const {
    // The lookups below reach up to index 4, so a list that is not fully built gives null.
    if (m_buttons.size() < 5) {
        return nullptr;
    }
    const engine::Node* feverSet = getButtonContainer(FEVER);
    // The visible container decides, not a stored mode. With the fever set showing, Right gives
    // m_buttons[4] and Down gives null; with the sign set, they give m_buttons[2] and
    // m_buttons[1].
    const bool fever = feverSet && feverSet->isVisible();
    switch (key) {
    case engine::KeyCode::Left:
    case engine::KeyCode::A:
        return (fever ? m_buttons[3] : m_buttons[0]).get();
    case engine::KeyCode::Down:
    case engine::KeyCode::S:
        return fever ? nullptr : m_buttons[1].get();
    case engine::KeyCode::Right:
    case engine::KeyCode::D:
        return (fever ? m_buttons[4] : m_buttons[2]).get();
    default:
        return nullptr;
    }
}
