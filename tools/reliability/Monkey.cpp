// tuk-monkey: random input against the whole game, launched as a player launches it (splash,
// title, runs, every popup the buttons lead to): taps anywhere and taps on the buttons on
// screen (found in the scene tree, so popups are reached and left), several fingers at once
// (moved, lifted or cancelled), the sign keys, Space, Enter, the arrows, the back key, going to
// the background and coming back, and long pauses. `--flow dev-run` plays the developer run
// instead.
//
//   tuk-monkey [--events N] [--seed S] [--flow game|dev-run] [--trace-from EVENT]
//
// The flow-aware stuck detector (FlowWatch) checks every frame; on a stuck state the monkey
// prints why, the state and the event number, keeps the data folder and exits 1. When the
// game ends itself (the exit riddle answered), the monkey starts it again on the same data, up
// to a day and a half later by the game's clock (which runs on game time), so daily logins, the
// splash logo's interval and the review prompt's days come round.
// At the end it prints the coverage: how often each scene, popup and platform screen appeared.

#include "FlowWatch.h"
#include "GameSession.h"
#include "TapTargets.h"

#include "app/SceneManager.h"
#include "app/dev/Bot.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/InputEvent.h"
#include "rules/GameManager.h"
#include "rules/TUKBlockLayer.h"
#include "screen/GameView.h"
#include "screen/TUKButton.h"
#include "screen/TUKButtonLayer.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <typeinfo>

namespace {

using engine::InputEvent;
using engine::KeyCode;
using engine::Vec2;
using Kind = engine::InputEvent::Kind;

// What a whole-game session is expected to reach.
const std::vector<std::string> kExpected = {
    "scene SPLASH",
    "scene MAIN",
    "scene GAME",
    "popup PAUSE",
    "popup SETTING",
    "popup RANKING",
    "popup SHOP",
    "popup GAME_OVER",
    "popup CONTINUE",
    "popup NEW_RECORD",
    "popup EXIT_APP",
    "popup CREDIT",
    "popup GET_CHARACTER",
    "popup GIFT",
    "popup LOADING_BAR",
    "popup REVIEW",
    "platform consent dialog",
    "platform leaderboards",
    "platform rewarded video",
    "run fever mode",
    "run continued",
    "run boosting",
};

class Monkey {
public:
    Monkey(std::uint64_t seed, reliability::GameSession::Flow flow, std::string dir)
        : m_random(seed), m_seed(seed), m_flow(flow), m_dir(std::move(dir)) {}

    // False when the game could not start.
    bool launch(std::uint64_t seed) {
        // The player comes back some time after the game ended: up to a day and a half later.
        const std::int64_t away =
            std::uniform_int_distribution<std::int64_t>(0, 36ll * 3600 * 1000000)(m_random);
        const std::int64_t clock = m_session ? reliability::GameSession::clockNow() + away : 0;
        m_session.reset();
        reliability::GameSession::Options options;
        options.dataDir = m_dir;
        options.seed = seed;
        options.flow = m_flow;
        options.clockStart = clock;
        m_session = std::make_unique<reliability::GameSession>(options);
        m_watch.restart();
        return m_session->start();
    }

    // Events from this one on are printed with the state after them.
    long traceFrom = -1;

    // One event; false once the game is stuck.
    bool event(long index) {
        pickSkillForNewRun();
        const int roll = percent();
        m_tracing = traceFrom >= 0 && index >= traceFrom;
        // An expert keeps the sign keys, the back key, the background and long pauses out of
        // its runs, so that its runs go far (fever, continue, new records, a best score for gifts).
        const bool expert = m_skill == Skill::Expert && inRun();
        if (roll < 40) {
            tap(0, somewhere());
            step(1 + percent() % 3);
        } else if (roll < 52) {
            fingers();
        } else if (roll < 72) {
            static constexpr KeyCode kKeys[] = {KeyCode::Space, KeyCode::Enter, KeyCode::Up,   KeyCode::W,
                                                KeyCode::Left,  KeyCode::Right, KeyCode::Down, KeyCode::A,
                                                KeyCode::S,     KeyCode::D};
            key(kKeys[percent() % (expert ? 4 : std::size(kKeys))]);
            step(1);
        } else if (roll < 76 && !expert) {
            key(KeyCode::Back);
            step(1 + percent() % 20);
        } else if (roll < 80 && !expert) {
            backgroundAndBack();
        } else if (roll < 82 && !expert) {
            step(300 + percent() * 20); // a long pause
        } else {
            step(1 + percent() % 10);
        }
        engine::Director::getInstance()->render();
        if (m_tracing) {
            std::printf("event %ld (roll %d): %s\n", index, roll,
                        reliability::FlowWatch::describeState().c_str());
            for (const engine::Node* target : reliability::TapTargets::find()) {
                const engine::Size size = target->getContentSize();
                const Vec2 low = target->convertToWorldSpace(Vec2());
                const Vec2 high = target->convertToWorldSpace(Vec2(size.width, size.height));
                std::printf("    target %s tag %d: %.0f,%.0f - %.0f,%.0f\n", typeid(*target).name(),
                            target->getTag(), low.x, low.y, high.x, high.y);
            }
        }
        return !m_stuck;
    }

    bool ended() const { return m_session->ended(); }
    int finishedRuns() const { return m_session->finishedRuns(); }
    const reliability::FlowWatch& watch() const { return m_watch; }
    long frames() const { return m_frames; }

private:
    int percent() { return std::uniform_int_distribution<int>(0, 99)(m_random); }

    static bool inRun() {
        return SceneManager::getInstanceIfExists() && SceneManager::getSceneType() == SceneType::GAME;
    }
    // Half of the runs are played at random, a third well, the rest by an expert.
    void pickSkillForNewRun() {
        const void* scene = SceneManager::getInstanceIfExists() ? SceneManager::getScene() : nullptr;
        if (!inRun() || scene == m_skillScene) {
            return;
        }
        m_skillScene = scene;
        const int roll = percent();
        m_skill = roll < 50 ? Skill::Random : roll < 83 ? Skill::Good : Skill::Expert;
    }

    // In a run: the sign that beats the lowest block, as a player who plays well presses it
    // (a fever button in fever mode); null outside a run in play.
    static const engine::Node* winningButton() {
        const GameView* view = SceneManager::getInstanceIfExists() ? SceneManager::getGameView() : nullptr;
        const GameManager* manager = GameManager::getInstanceIfExists();
        if (!view || !view->getButtonLayer() || !view->getBlockLayer() || !manager || manager->isGameOver() ||
            manager->isPreGameOver() || !view->getBlockLayer()->getFirstBlock()) {
            return nullptr;
        }
        const TUKButtonLayer* layer = view->getButtonLayer();
        const engine::Node* feverSet = layer->getButtonContainer(FEVER);
        const TUKType sign =
            feverSet && feverSet->isVisible()
                ? ROCK_N_ROLL
                : Bot::chooseSign({}, view->getBlockLayer()->getFirstBlock()->getType(), 1.f);
        for (const auto& button : layer->getButtons()) {
            if (button->getType() == sign && button->isVisibleInTree()) {
                return button.get();
            }
        }
        return nullptr;
    }

    // A third of the time the winning sign in a run; half of the rest on a button on screen,
    // else anywhere (bars included).
    Vec2 somewhere() {
        static constexpr int kWinningShare[] = {35, 75, 99};
        if (const engine::Node* button = winningButton();
            button && percent() < kWinningShare[static_cast<int>(m_skill)]) {
            return reliability::TapTargets::pointIn(button, m_random);
        }
        if (percent() < 50) {
            const auto targets = reliability::TapTargets::find();
            if (!targets.empty()) {
                m_watch.noteTap();
                const auto* target =
                    targets[std::uniform_int_distribution<std::size_t>(0, targets.size() - 1)(m_random)];
                return reliability::TapTargets::pointIn(target, m_random);
            }
        }
        std::uniform_real_distribution<float> x(-20.f, 740.f), y(-20.f, 1300.f);
        return {x(m_random), y(m_random)};
    }

    void queue(Kind kind, int id, Vec2 at) {
        if (m_tracing) {
            std::printf("  touch %d id %d at %.0f,%.0f\n", static_cast<int>(kind), id, at.x, at.y);
        }
        engine::Director::getInstance()->queueInput(InputEvent::touch(kind, id, at));
    }
    void tap(int id, Vec2 at) {
        queue(Kind::TouchBegan, id, at);
        queue(Kind::TouchEnded, id, at);
    }
    void key(KeyCode code) {
        if (m_tracing) {
            std::printf("  key %d\n", static_cast<int>(code));
        }
        engine::Director* director = engine::Director::getInstance();
        director->queueInput(InputEvent::keyEvent(true, code));
        director->queueInput(InputEvent::keyEvent(false, code));
    }

    // Several fingers: down together, moved, then each lifted or cancelled.
    void fingers() {
        const int count = 2 + percent() % 4;
        std::vector<Vec2> places;
        for (int f = 0; f < count; ++f) {
            places.push_back(somewhere());
        }
        const bool cancel = percent() < 30;
        const Vec2 moved(static_cast<float>(percent() - 50), static_cast<float>(percent() - 50));
        for (int f = 0; f < count; ++f) {
            queue(Kind::TouchBegan, f + 1, places[f]);
        }
        step(1 + percent() % 5);
        for (int f = 0; f < count; ++f) {
            queue(Kind::TouchMoved, f + 1, places[f] + moved);
        }
        step(1);
        for (int f = 0; f < count; ++f) {
            queue(cancel ? Kind::TouchCancelled : Kind::TouchEnded, f + 1, places[f] + moved);
        }
        step(1);
    }

    // Input that arrives while in the background waits and is dispatched on return.
    void backgroundAndBack() {
        m_session->app().applicationDidEnterBackground();
        tap(0, somewhere());
        key(KeyCode::Enter);
        for (int i = 1 + percent() % 60; i > 0; --i) {
            m_session->step(); // the stopped loop runs nothing; the watch does not look meanwhile
        }
        m_session->app().applicationWillEnterForeground();
        step(1);
    }

    void step(int frames) {
        for (int i = 0; i < frames && !m_stuck && !m_session->ended(); ++i) {
            m_session->step();
            ++m_frames;
            if (m_tracing) {
                std::printf("   frame: %s\n", reliability::FlowWatch::describeState().c_str());
            }
            if (const auto why = m_watch.afterFrame()) {
                std::printf("tuk-monkey: stuck: %s\n  state: %s\n", why->c_str(),
                            reliability::FlowWatch::describeState().c_str());
                m_stuck = true;
            }
        }
    }

    std::mt19937_64 m_random;
    std::uint64_t m_seed;
    reliability::GameSession::Flow m_flow;
    std::string m_dir;
    std::unique_ptr<reliability::GameSession> m_session;
    reliability::FlowWatch m_watch;
    // How well the monkey plays the current run, drawn anew for every run's scene.
    enum class Skill { Random, Good, Expert };
    Skill m_skill = Skill::Random;
    const void* m_skillScene = nullptr;
    bool m_stuck = false;
    bool m_tracing = false;
    long m_frames = 0;
};

} // namespace

int main(int argc, char** argv) {
    long events = 100000;
    long traceFrom = -1;
    std::uint64_t seed = 1;
    auto flow = reliability::GameSession::Flow::WholeGame;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const std::string value = argv[i + 1];
        if (flag == "--events") {
            events = std::atol(value.c_str());
        } else if (flag == "--seed") {
            seed = std::strtoull(value.c_str(), nullptr, 10);
        } else if (flag == "--trace-from") {
            traceFrom = std::atol(value.c_str());
        } else if (flag == "--flow" && (value == "game" || value == "dev-run")) {
            flow = value == "game" ? reliability::GameSession::Flow::WholeGame
                                   : reliability::GameSession::Flow::DevRun;
        } else {
            std::fprintf(stderr, "tuk-monkey: unknown option '%s %s'\n", flag.c_str(), value.c_str());
            return 2;
        }
    }
    engine::Log::setSink([](engine::LogLevel, const std::string&) {});
    char pattern[] = "/tmp/tuk-monkey-XXXXXX";
    const std::string dir = std::string(mkdtemp(pattern)) + "/";
    Monkey monkey(seed, flow, dir);
    monkey.traceFrom = traceFrom;
    if (!monkey.launch(seed)) {
        std::fprintf(stderr, "tuk-monkey: the game did not start\n");
        return 2;
    }
    int restarts = 0, runs = 0;
    long event = 0;
    bool stuck = false;
    for (; event < events; ++event) {
        if (!monkey.event(event)) {
            std::printf("  at event %ld of seed %llu; data kept in %s\n", event,
                        static_cast<unsigned long long>(seed), dir.c_str());
            stuck = true;
            break;
        }
        if (monkey.ended()) {
            runs += monkey.finishedRuns();
            if (!monkey.launch(seed + static_cast<std::uint64_t>(event))) {
                std::fprintf(stderr, "tuk-monkey: the game did not start again\n");
                return 2;
            }
            ++restarts;
        }
        if ((event + 1) % 100000 == 0) {
            std::printf("tuk-monkey: %ld events\n", event + 1);
            std::fflush(stdout);
        }
    }
    runs += monkey.finishedRuns();
    std::printf("tuk-monkey: coverage\n%s",
                monkey.watch()
                    .describeCoverage(flow == reliability::GameSession::Flow::WholeGame
                                          ? kExpected
                                          : std::vector<std::string>{})
                    .c_str());
    std::printf("tuk-monkey: %ld events, %.1f hours of game time, %d runs ended, %d restarts after the game "
                "ended itself, %d stuck\n",
                event, static_cast<double>(monkey.frames()) / (60.0 * 3600.0), runs, restarts, stuck ? 1 : 0);
    if (!stuck) {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    return stuck ? 1 : 0;
}
