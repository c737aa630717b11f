/*
 * Hosts one run, from the fade-in to the input that asks for the next. init tells the game manager
 * that a game is entered and starts listening, onEnter hands it the view, and the end of the
 * transition starts the run. From then on the manager's events drive the touch blocker, the clock
 * and the message, while the back key and the app's background calls go the other way, into the
 * manager. Playing again does not reset this scene: it makes a new one through start, with a copy
 * of the options.
 */
#include "app/dev/DevRunScene.h"

#include "app/SceneManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "framework/ZFNodeUtils.h"
#include "rules/GameManager.h"
#include "screen/GameView.h"
#include "screen/TUKButtonLayer.h"

#include <cstdio>

using engine::KeyCode;
using engine::RefPtr;

namespace {

constexpr const char* kMessageFont = "fonts/Commodore.ttf";
constexpr float kMessageFontSize = 40.f;

} // namespace

bool DevRunScene::start(const Options& options) {
    SceneManager* scenes = SceneManager::getInstance();
    // The lambda holds options by reference, so it is valid only during this call. A switch that
    // succeeds can still give false below, when there is no game view.
    if (!scenes->replace(SceneType::GAME, [&options] { return create(options); })) {
        engine::Log::error("developer run: the run scene could not be shown");
        return false;
    }
    return SceneManager::getGameView() != nullptr;
}

RefPtr<DevRunScene> DevRunScene::create(const Options& options) {
    return engine::createObject<DevRunScene>(options);
}

DevRunScene::DevRunScene() : m_gameManager(GameManager::getInstance()) {}

bool DevRunScene::init(const Options& options) {
    if (!BaseScene::init()) {
        return false;
    }
    m_options = options;

    m_touchBlocker = zanfir::ZFNodeUtils::createTouchNode();
    m_touchBlocker->setVisible(false);
    // The blocker is also up during a pause and during the wait after a loss; m_over keeps a tap
    // at those times from starting a new run.
    m_touchBlocker->setClickCallback([this](engine::Widget*) {
        if (m_over && m_options.playAgain) {
            playAgain();
        }
    });
    addChild(m_touchBlocker, kTouchBlockerZOrder);

    m_message = engine::Label::create("", kMessageFont, kMessageFontSize);
    if (m_message) {
        m_message->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        m_message->setPosition(getContentSize().width / 2.f, getContentSize().height / 2.f);
        m_message->enableOutline(engine::Color4B(0, 0, 0, 255), 4.f);
        m_message->setVisible(false);
        addChild(m_message, kTouchBlockerZOrder + 1);
    }

    // The run's gift is taken before the play field is built, and the scene listens first.
    m_gameManager->onEnterGame(options.item);
    startListening();
    scheduleUpdate();
    return true;
}

void DevRunScene::onEnter() {
    BaseScene::onEnter();
    m_gameView = SceneManager::getGameView();
    m_gameManager->setView(m_gameView.get());
    // The bot needs a view to play in, and the test of m_bot keeps a second onEnter from adding
    // another.
    if (m_options.bot && m_gameView && !m_bot) {
        m_bot = Bot::create(m_gameView.get(), *m_options.bot);
        if (m_bot) {
            addChild(m_bot);
        }
    }
}

void DevRunScene::onEnterTransitionDidFinish() {
    BaseScene::onEnterTransitionDidFinish();
    m_gameManager->onGameStart();
}

void DevRunScene::onExit() {
    stopListening();
    BaseScene::onExit();
}

void DevRunScene::update(float dt) {
    // Time counts from the start to the loss, without pauses: 20 s of play, a 5 s pause and 10 s
    // more of play give 30.
    if (m_clockRunning && !m_gameManager->isGamePaused()) {
        m_seconds += dt;
    }
}

RunSummary DevRunScene::getSummary() const {
    return RunSummary::of(*m_gameManager, m_seconds, m_over);
}

TUKButton* DevRunScene::getButtonForKey(KeyCode key) const {
    TUKButtonLayer* layer = m_gameView ? m_gameView->getButtonLayer() : nullptr;
    return layer ? layer->getButtonForKey(key) : nullptr;
}

bool DevRunScene::onKeyPressed(KeyCode key) {
    if (m_over) {
        // The next run may already be on its way: this run's buttons have nothing left to do.
        if (m_options.playAgain && (key == KeyCode::Space || key == KeyCode::Enter)) {
            playAgain();
            return true;
        }
        return false;
    }
    if (TUKButton* button = getButtonForKey(key)) {
        // Exactly a finger on the button: whatever would stop a touch there stops the key too.
        Bot::press(button);
        return true;
    }
    return false;
}

bool DevRunScene::onBackKeyReleased() {
    // A lost run can be neither paused nor resumed, so the key is reported as not handled.
    if (m_gameManager->isPreGameOver() || m_gameManager->isGameOver()) {
        return false;
    }
    if (m_gameManager->isGamePaused()) {
        m_gameManager->onGameResume(false);
    } else {
        m_gameManager->onGamePause();
    }
    return true;
}

void DevRunScene::pauseForBackground() {
    if (m_gameManager->isGamePaused() || m_gameManager->isPreGameOver() || m_gameManager->isGameOver()) {
        return;
    }
    // Set only when the pause is made here, so a run the player had already paused stays paused
    // when the app comes back.
    m_pausedForBackground = true;
    m_gameManager->onGamePause();
}

void DevRunScene::resumeFromBackground() {
    if (m_pausedForBackground) {
        m_pausedForBackground = false;
        m_gameManager->onGameResume(false);
    }
}

void DevRunScene::playAgain() {
    // Copied before the flag is cleared, so the next run can be played again too, while a second
    // tap or key in this scene finds it false.
    Options next = m_options;
    m_options.playAgain = false; // once from this scene
    // Drops the bot's pending Enter, which has no more use once a tap or key has asked first.
    unschedule(kPlayAgainKey);
    // Comes before start, since the new scene's init calls onEnterGame on the same manager.
    m_gameManager->onExitGame();
    (void)start(next);
}

// --- Game events ----------------------------------------------------------------------------

void DevRunScene::onGameStart() {
    m_touchBlocker->setVisible(false);
    m_clockRunning = true;
}

void DevRunScene::onGamePause() {
    m_touchBlocker->setVisible(true);
}

void DevRunScene::onGameResume() {
    m_touchBlocker->setVisible(false);
}

void DevRunScene::onPreGameOver() {
    m_touchBlocker->setVisible(true);
    m_clockRunning = false;
    GameManager* manager = m_gameManager;
    // The wait leaves room for a continue: onContinue cancels this timer by its key, and otherwise
    // the manager is told the game is over.
    scheduleOnce([manager](float) { manager->onGameOver(); }, kGameOverDelay, kGameOverDelayKey);
}

void DevRunScene::onContinue() {
    unschedule(kGameOverDelayKey);
    m_touchBlocker->setVisible(false);
    m_clockRunning = true;
}

void DevRunScene::onGameOver() {
    // Set before the summary is taken, because getSummary passes it on.
    m_over = true;
    const RunSummary summary = getSummary();
    if (m_options.playAgain) {
        if (m_message) {
            char text[96];
            std::snprintf(text, sizeof text, "SCORE %d\nTAP TO PLAY AGAIN", summary.score);
            m_message->setString(text);
            m_message->setAlignment(engine::TextHAlignment::Center);
            m_message->setVisible(true);
        }
        if (m_bot) {
            // The bot asks with the play-again key, as input, so a recording of its runs
            // replays without it.
            scheduleOnce(
                [](float) {
                    engine::Director* director = engine::Director::getInstance();
                    director->queueInput(engine::InputEvent::keyEvent(true, KeyCode::Enter));
                    director->queueInput(engine::InputEvent::keyEvent(false, KeyCode::Enter));
                },
                kBotPlayAgainDelay, kPlayAgainKey);
        }
    }
    if (m_options.onRunOver) {
        m_options.onRunOver(summary);
    }
}
