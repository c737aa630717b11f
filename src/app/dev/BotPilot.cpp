/*
 * Looks at the current scene once a frame and acts on what it finds: a new game scene gets a bot
 * and fresh counters, the title or a finished run gets a press of START. The game manager's
 * callbacks switch the run clock and mark the end of the run, and update() reads those flags on
 * later frames. One counter, m_waited, times the presses and dialog answers; it returns to zero
 * while a scene is not fully in, so the delays count from the moment it is.
 */
#include "app/dev/BotPilot.h"

#include "app/GameScene.h"
#include "app/MainScene.h"
#include "app/SceneManager.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/Random.h"
#include "screen/GameView.h"

engine::RefPtr<BotPilot> BotPilot::create(const Options& options) {
    return engine::RefPtr<BotPilot>(new BotPilot(options));
}

BotPilot::BotPilot(Options options) : m_options(std::move(options)) {
    // The scheduler calls back through a plain `this`, so the destructor has to take the entry out
    // again.
    engine::Director::getInstance()->getScheduler()->scheduleUpdate(this, 0,
                                                                    [this](float dt) { update(dt); });
}

BotPilot::~BotPilot() {
    // At shutdown the director may already be gone, and asking for it must not create a new one.
    if (engine::Director* director = engine::Director::getInstanceIfExists()) {
        director->getScheduler()->unscheduleUpdate(this);
    }
}

RunSummary BotPilot::getSummary() const {
    return RunSummary::of(*GameManager::getInstance(), m_seconds, m_over);
}

void BotPilot::update(float dt) {
    BaseScene* scene = SceneManager::getScene();
    if (!scene) {
        return;
    }
    auto* game = dynamic_cast<GameScene*>(scene);
    // The bot joins a new run while its scene fades in, so it hears the run start.
    if (game && m_runScene != game && game->getGameView()) {
        // Remembering the scene makes this block run once per scene; otherwise every frame would
        // add another bot and reset the clock.
        m_runScene = game;
        m_bot = m_options.pressButtons ? Bot::create(game->getGameView(), m_options.bot) : nullptr;
        if (m_bot) {
            game->addChild(m_bot);
        }
        m_seconds = 0.0;
        m_over = false;
        m_clockRunning = false;
        ++m_runCount;
        startListening();
    }
    // Pauses and the time between onPreGameOver() and onContinue() do not count towards the run's
    // seconds.
    if (m_clockRunning && !GameManager::getInstance()->isGamePaused()) {
        m_seconds += dt;
    }

    // Buttons are pressed only on a scene that is fully in.
    const bool shown = engine::Director::getInstance()->getRunningScene() == scene &&
                       !SceneManager::getInstance()->isReplacing();
    if (!shown) {
        m_waited = 0.f;
        return;
    }
    m_waited += dt;
    if (engine::Director::getInstance()->hasOverlay()) {
        // When there was no dialog to answer, m_waited is kept, so the next frame tries again. The
        // return below keeps START from being pressed under an overlay.
        if (m_waited >= kStartDelay && (!m_options.pressButtons || (m_options.answerPlatformDialog &&
                                                                    m_options.answerPlatformDialog()))) {
            m_waited = 0.f;
        }
        return;
    }
    const bool onTitle = dynamic_cast<MainScene*>(scene) != nullptr;
    const bool runOver = game && m_over && m_options.playAgain;
    if ((onTitle && m_waited >= kStartDelay) || (runOver && m_waited >= kPlayAgainDelay)) {
        // Seeded before the press, so that whatever the press itself draws already comes from the
        // run seed. A press refused on the title is tried again next frame and seeds again.
        engine::Random::getInstance()->seed(m_options.runSeed);
        if (m_options.pressButtons ? scene->pressMainButton(true) : scene->canPressMainButton()) {
            m_waited = 0.f;
        } else if (runOver) {
            // No START yet: a popup of the run's end waits for an answer (the new record's name):
            // Enter, as a player would give it.
            engine::EventDispatcher* input = engine::Director::getInstance()->getEventDispatcher();
            input->keyPressed(engine::KeyCode::Enter);
            input->keyReleased(engine::KeyCode::Enter);
            m_waited = 0.f;
        }
    }
}

void BotPilot::onGameStart() {
    m_clockRunning = true;
}

void BotPilot::onPreGameOver() {
    m_clockRunning = false;
}

void BotPilot::onContinue() {
    m_clockRunning = true;
}

void BotPilot::onGameOver() {
    // Must be set before getSummary(), which passes it on as the finished mark.
    m_over = true;
    // The wait before playing again starts here, at the end of the run.
    m_waited = 0.f;
    if (m_options.onRunOver) {
        m_options.onRunOver(getSummary());
    }
}
