#include "app/dev/Bot.h"

#include "framework/ZFNodeUtils.h"

#include "engine/core/Director.h"
#include "rules/GameManager.h"
#include "rules/TUKBlockLayer.h"
#include "rules/TUKRule.h"
#include "screen/GameView.h"
#include "screen/TUKButtonLayer.h"

#include <algorithm>
#include <cassert>

namespace {

// Touches of the bot and of the keys get ids of their own, far from the mouse's and the fingers'.

// Sums of frame steps are compared with this much slack, so that a reaction of 0.25 s takes
// exactly 15 frames at 60 frames a second.
constexpr float kTimeSlack = 1e-4f;

// The sign that `block` beats: pressing it loses.
TUKType losingSign(TUKType block) {
    switch (block) {
    case ROCK:
        return SCISSORS;
    case SCISSORS:
        return PAPER;
    case PAPER:
        return ROCK;
    default:
        return TUK_NONE;
    }
}

} // namespace

engine::RefPtr<Bot> Bot::create(GameView* view, const Options& options) {
    return engine::createObject<Bot>(view, options);
}

bool Bot::init(GameView* view, const Options& options) {
    assert(view && "a bot needs a game view to play on");
    if (!Node::init() || !view) {
        return false;
    }
    m_view = view;
    m_options = options;
    m_options.reactionTime = std::max(0.f, options.reactionTime);
    m_random.seed(options.seed, kRandomStream);
    return true;
}

void Bot::onEnter() {
    Node::onEnter();
    startListening();
    scheduleUpdate();
}

void Bot::onExit() {
    stopListening();
    Node::onExit();
}

void Bot::onGameStart() {
    m_playing = true;
    m_waited = 0.f;
}

void Bot::onPreGameOver() {
    m_playing = false;
}

void Bot::onContinue() {
    m_playing = true;
    m_waited = 0.f;
}

void Bot::onGameOver() {
    m_playing = false;
}

void Bot::update(float dt) {
    const GameManager* manager = GameManager::getInstance();
    TUKButtonLayer* layer = m_view->getButtonLayer();
    const bool canPress = m_playing && !manager->isGamePaused() && !manager->isBoosting() && layer &&
                          layer->isVisible() && !layer->getButtons().empty() &&
                          layer->getButtons().front()->isTouchEnabled();
    if (!canPress) {
        // A person reacts to buttons that come back, not to the ones that were away.
        m_waited = 0.f;
        return;
    }
    m_waited += dt;
    // The press goes through the input queue like a finger's, so it lands at the start of the
    // next frame: it is chosen one frame step ahead, on the frame the reaction time ends.
    const float nextStep = engine::Director::getInstance()->getAnimationInterval();
    if (m_waited + nextStep + kTimeSlack < m_options.reactionTime) {
        return;
    }
    if (TUKButton* button = chooseButton()) {
        m_waited = -nextStep;
        ++m_pressCount;
        queuePress(button);
    }
}

TUKType Bot::chooseSign(const Options& options, TUKType block, float roll) {
    if (roll < options.missRate) {
        return losingSign(block);
    }
    if (roll < options.missRate + options.drawRate) {
        return block;
    }
    return TUKRule::getWinningType(block);
}

TUKButton* Bot::chooseButton() {
    TUKButtonLayer* layer = m_view->getButtonLayer();
    const auto& buttons = layer->getButtons();
    const engine::Node* feverSet = layer->getButtonContainer(FEVER);
    if (feverSet && feverSet->isVisible()) {
        const int side = m_nextFeverSide;
        m_nextFeverSide ^= 1;
        int seen = 0;
        for (const auto& button : buttons) {
            if (button->getType() == ROCK_N_ROLL && seen++ == side) {
                return button.get();
            }
        }
        return nullptr;
    }
    const TUKBlock* first = m_view->getBlockLayer()->getFirstBlock();
    if (!first) {
        return nullptr;
    }
    const TUKType sign = chooseSign(m_options, first->getType(), m_random.nextFloat());
    for (const auto& button : buttons) {
        if (button->getType() == sign) {
            return button.get();
        }
    }
    return nullptr;
}

void Bot::press(const engine::Node* button) {
    zanfir::ZFNodeUtils::pressLikeAFinger(button);
}

void Bot::queuePress(const engine::Node* button) {
    zanfir::ZFNodeUtils::queuePressLikeAFinger(button);
}
