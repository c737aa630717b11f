// tuk-soak: the bot plays run after run through the whole game in one process, launched as a
// player launches it. Between runs the soak goes where a player goes: on the title the shop
// (a page turned), the settings, the ranking or the gift box's popup (every other time its whole
// video, and the boosted run the reward starts); on the game-over screen
// now and then the ranking; some runs are paused and left for the title (pause popup, HOME),
// some go to the background and come back (then the pause popup's back resumes them); every
// new record gets its name with Enter and every unlocked character its OK. At the start of every run (its
// scene fully in, no popup) the scene graph's node count and the resident memory are sampled.
//
//   tuk-soak [--runs N] [--seed S] [--flow game|dev-run]
//
// Fails (exit 1), keeping the data folder, when a step of the way does not finish in time or
// the flow-aware stuck detector fires (FlowWatch), when the highest node count at a run start in
// the last tenth is above that of the first tenth, boosted runs compared apart (something is
// left behind), or when resident memory grew by more than 64 MB after the first tenth of the
// runs. Prints the resident memory's slope (least squares over the runs after the first tenth).
// Build with the asan preset to have every run checked for memory errors and the process for
// leaks.

#include "FlowWatch.h"
#include "GameSession.h"

#include "app/BottomMenu.h"
#include "app/CommonMenu.h"
#include "app/GameScene.h"
#include "app/MainScene.h"
#include "app/PopupManager.h"
#include "app/SceneManager.h"
#include "app/TopMenu.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "framework/ZFDirector.h"
#include "framework/ZFNodeUtils.h"
#include "host/AdCard.h"
#include "host/AdNetwork.h"
#include "host/DesktopHost.h"
#include "player/GiftManager.h"
#include "popups/GetCharacterPopup.h"
#include "popups/GiftBox.h"
#include "popups/GiftPopup.h"
#include "popups/PausePopup.h"
#include "rules/GameManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::KeyCode;

constexpr int kStepFrames = 60 * 30;     // any step of the way (a popup in, a scene shown)
constexpr int kRunFrames = 60 * 60 * 10; // a run of the bot, start to game over

struct Sample {
    std::size_t nodes = 0;
    long kilobytes = 0;
    bool boosted = false; // a boosted run has a node more
};

// The current scene is fully in, nothing covers it, no popup animates and touches are taken.
bool settled() {
    engine::Director* director = engine::Director::getInstance();
    const BaseScene* scene = SceneManager::getScene();
    const BasePopup* front = PopupManager::getFrontPopup();
    return scene && director->getRunningScene() == scene && !SceneManager::getInstance()->isReplacing() &&
           !director->hasOverlay() && !zanfir::ZFDirector::getInstance()->isScreenTouchLocked() &&
           (!front || (!front->isRunningEnterAction() && !front->isRunningExitAction()));
}

template <class T> T* sceneAs() {
    return dynamic_cast<T*>(SceneManager::getScene());
}

void pressKey(KeyCode key) {
    engine::Director* director = engine::Director::getInstance();
    director->queueInput(engine::InputEvent::keyEvent(true, key));
    director->queueInput(engine::InputEvent::keyEvent(false, key));
}

// The soak's way through the game: steps that each finish when what they wait for holds.
class Tour {
public:
    struct Step {
        std::string name;
        std::function<bool()> done; // called once per frame until it returns true
        int limit = kStepFrames;
    };

    Tour(reliability::GameSession& session, const Bot::Options& bot) : m_session(session), m_bot(bot) {}

    // One frame; false once a step did not finish in time (the reason is printed).
    bool frame() {
        addBotToNewRun();
        if (engine::Director::getInstance()->hasOverlay()) {
            (void)host::DesktopHost::pressConsentOk();
        }
        if (m_steps.empty()) {
            plan();
        }
        if (m_steps.empty()) {
            return true;
        }
        Step& step = m_steps.front();
        if (step.done()) {
            m_steps.pop_front();
            m_frames = 0;
        } else if (++m_frames > step.limit) {
            std::printf("tuk-soak: the step '%s' of lap %d did not finish in %d frames\n", step.name.c_str(),
                        m_lap, step.limit);
            return false;
        }
        return true;
    }

    const std::vector<Sample>& samples() const { return m_samples; }
    int laps() const { return m_lap; }

private:
    // The bot joins each new run while its scene fades in, so it hears the run start.
    void addBotToNewRun() {
        auto* game = sceneAs<GameScene>();
        if (!game) {
            // Forgotten once the run's scene is gone: the next run's scene may be made at the
            // address the last one had.
            m_botScene = nullptr;
            return;
        }
        if (game != m_botScene && game->getGameView()) {
            m_botScene = game;
            // Every seventh run a bot that hardly misses: long runs, fever, continue, new records
            // and a best score that makes gift boxes fly.
            Bot::Options options = m_bot;
            if (m_lap % 7 == 6) {
                options.missRate = 0.003f;
                options.drawRate = 0.01f;
            }
            if (engine::RefPtr<Bot> bot = Bot::create(game->getGameView(), options)) {
                game->addChild(bot);
            }
        }
    }

    void then(std::string name, std::function<bool()> done, int limit = kStepFrames) {
        m_steps.push_back({std::move(name), std::move(done), limit});
    }
    void waitFrames(std::string name, int frames) {
        then(std::move(name), [left = frames]() mutable { return --left <= 0; });
    }
    void waitSettled() { then("settle", settled); }
    // Presses the node `find` gives once it is there and the screen is settled.
    void press(std::string name, std::function<engine::Node*()> find) {
        then(std::move(name), [find] {
            engine::Node* node = settled() ? find() : nullptr;
            if (!node) {
                return false;
            }
            zanfir::ZFNodeUtils::queuePressLikeAFinger(node);
            return true;
        });
    }
    void key(std::string name, KeyCode code) {
        then(std::move(name), [code] {
            pressKey(code);
            return true;
        });
    }
    // Opens a popup with a button, optionally presses a key in it, and leaves it with the back key.
    void visit(PopupType type, std::function<engine::Node*()> button, KeyCode inside = KeyCode::None) {
        const std::string name = PopupManager::toString(type);
        press("open " + name, std::move(button));
        then(name + " in", [type] { return PopupManager::exists(type) && settled(); });
        if (inside != KeyCode::None) {
            key("a key in " + name, inside);
            waitFrames("look at " + name, 30);
        }
        waitSettled();
        key("leave " + name, KeyCode::Back);
        then(name + " gone", [type] { return !PopupManager::exists(type) && settled(); });
    }
    static engine::Node* bottomButton(BottomMenu::Tag tag) {
        CommonMenu* menu = SceneManager::getCommonMenu();
        return menu ? menu->getBottomMenu()->getButton(tag) : nullptr;
    }
    static engine::Node* topButton(TopMenu::Tag tag) {
        CommonMenu* menu = SceneManager::getCommonMenu();
        return menu ? menu->getTopMenu()->getButton(tag) : nullptr;
    }
    // START, as a finger presses it, and the run that follows, sampled once its scene is in.
    void startRun(bool pressStart = true) {
        if (pressStart) {
            then("START", [] {
                BaseScene* scene = SceneManager::getScene();
                return settled() && scene->canPressMainButton() && scene->pressMainButton(true);
            });
        }
        then("the run's scene in", [this] {
            auto* game = sceneAs<GameScene>();
            if (!game || !settled() || game != m_botScene) {
                return false;
            }
            m_samples.push_back({reliability::GameSession::nodeCount(),
                                 reliability::GameSession::residentKilobytes(),
                                 GameManager::getInstance()->isBoosting()});
            std::printf("lap %d: nodes %zu, resident %ld kB%s\n", m_lap, m_samples.back().nodes,
                        m_samples.back().kilobytes, m_samples.back().boosted ? " (boosted)" : "");
            return true;
        });
        ++m_lap;
        const int lap = m_lap;
        if (lap % 6 == 5) {
            // Paused and left for the title, unless the bot's run ended first (then no pause can
            // come and the lap goes on as any other). The rest of the lap is queued by these steps
            // themselves: they run last in the queue, so what they append comes right after them.
            waitFrames("play a while", 60);
            then("pause", [this, lap] {
                if (runEnded()) {
                    followRunToItsEnd(lap);
                    return true;
                }
                pressKey(KeyCode::Back);
                then("pause in", [this, lap] {
                    if (PopupManager::exists(PopupType::PAUSE)) {
                        if (!settled()) {
                            return false;
                        }
                        press("HOME", [] {
                            auto* pause = dynamic_cast<PausePopup*>(PopupManager::getPopup(PopupType::PAUSE));
                            return pause ? pause->getHomeButton() : nullptr;
                        });
                        then("the title", [] { return sceneAs<MainScene>() && settled(); });
                        return true;
                    }
                    if (runEnded()) {
                        followRunToItsEnd(lap);
                        return true;
                    }
                    return false;
                });
                return true;
            });
            return;
        }
        if (lap % 6 == 2) {
            // To the background and back; the pause popup's back resumes the run.
            waitFrames("play a while", 60);
            then("background", [this] {
                m_session.app().applicationDidEnterBackground();
                return true;
            });
            waitFrames("away", 30);
            then("foreground", [this] {
                m_session.app().applicationWillEnterForeground();
                return true;
            });
            then("pause in", [] { return runEnded() || (PopupManager::exists(PopupType::PAUSE) && settled()); });
            then("resume", [] {
                if (PopupManager::exists(PopupType::PAUSE)) {
                    pressKey(KeyCode::Back);
                }
                return true;
            });
        }
        followRunToItsEnd(lap);
    }

    static bool runEnded() {
        const GameManager* manager = GameManager::getInstance();
        return manager->isGameOver() || manager->isPreGameOver();
    }
    // The run's end, the popups that settle after it, and now and then the ranking.
    void followRunToItsEnd(int lap) {
        then(
            "the run's end", [] { return GameManager::getInstance()->isGameOver(); }, kRunFrames);
        // The end's popups settle (a new record gets its name) until START can be pressed.
        then("the end of the run", [waited = 0]() mutable {
            BaseScene* scene = SceneManager::getScene();
            if (settled() && scene->canPressMainButton() && !PopupManager::exists(PopupType::GET_CHARACTER)) {
                return true;
            }
            if (!settled() || ++waited % 30 != 0) {
                return false;
            }
            if (auto* presented =
                    dynamic_cast<GetCharacterPopup*>(PopupManager::getPopup(PopupType::GET_CHARACTER))) {
                zanfir::ZFNodeUtils::queuePressLikeAFinger(presented->getOkButton());
            } else if (PopupManager::exists(PopupType::NEW_RECORD)) {
                pressKey(KeyCode::Enter);
            }
            return false;
        });
        if (lap % 3 == 1) {
            visit(PopupType::RANKING, [] { return bottomButton(BottomMenu::RANKING); });
        }
    }

    static engine::Node* giftBox() {
        const GiftManager::Gift* gift = GiftManager::getInstance()->getGift(GiftType::BOOST);
        return gift ? static_cast<engine::Node*>(gift->box) : nullptr;
    }
    // The gift box, its popup's button, the whole video (closed once its countdown is over), and
    // the boosted run the reward starts.
    void watchGiftVideo() {
        press("open GIFT", giftBox);
        then("GIFT in", [] { return PopupManager::exists(PopupType::GIFT) && settled(); });
        press("watch", [] {
            auto* popup = dynamic_cast<GiftPopup*>(PopupManager::getPopup(PopupType::GIFT));
            return popup ? popup->getButton() : nullptr;
        });
        then("the video to its end", [] {
            const host::AdNetwork* ads = host::DesktopHost::getAdNetwork();
            const host::AdCard* card = ads ? ads->getCard() : nullptr;
            if (!card || !card->isCountdownOver()) {
                return false;
            }
            zanfir::ZFNodeUtils::queuePressLikeAFinger(card->getCloseButton());
            return true;
        });
        startRun(false);
    }

    // What comes next, from where the game is.
    void plan() {
        if (sceneAs<MainScene>()) {
            waitSettled();
            const int next = m_titleVisits % 4;
            // A box flies a while after the title is in (once a video is loaded): look out for one.
            if (next == 0 && !giftBox() && !m_lookedForBox) {
                m_lookedForBox = true;
                waitFrames("look out for a gift box", 60 * 4);
                return;
            }
            m_lookedForBox = false;
            ++m_titleVisits;
            switch (next) {
            case 1:
                visit(
                    PopupType::SHOP, [] { return bottomButton(BottomMenu::SHOP); }, KeyCode::Right);
                break;
            case 2:
                visit(PopupType::SETTING, [] { return topButton(TopMenu::SETTING); });
                break;
            case 3:
                visit(PopupType::RANKING, [] { return bottomButton(BottomMenu::RANKING); });
                break;
            default:
                if (giftBox()) {
                    if (m_giftVisits++ % 2 == 1) {
                        watchGiftVideo();
                        return;
                    }
                    visit(PopupType::GIFT, giftBox);
                }
                break;
            }
            startRun();
        } else if (sceneAs<GameScene>() && GameManager::getInstance()->isGameOver()) {
            startRun();
        } else {
            waitFrames("launch", 1);
        }
    }

    reliability::GameSession& m_session;
    Bot::Options m_bot;
    std::deque<Step> m_steps;
    int m_frames = 0;
    int m_lap = 0;
    int m_titleVisits = 0;
    int m_giftVisits = 0;
    bool m_lookedForBox = false;
    const void* m_botScene = nullptr;
    std::vector<Sample> m_samples;
};

// Kilobytes per run, least squares over `samples` from `from` on.
double slope(const std::vector<Sample>& samples, std::size_t from) {
    const std::size_t n = samples.size() - from;
    if (n < 2) {
        return 0.0;
    }
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t i = from; i < samples.size(); ++i) {
        const double x = static_cast<double>(i), y = static_cast<double>(samples[i].kilobytes);
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    const double d = static_cast<double>(n) * sxx - sx * sx;
    return d == 0.0 ? 0.0 : (static_cast<double>(n) * sxy - sx * sy) / d;
}

} // namespace

int main(int argc, char** argv) {
    int runs = 100;
    std::uint64_t seed = 1;
    auto flow = reliability::GameSession::Flow::WholeGame;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const std::string value = argv[i + 1];
        if (flag == "--runs") {
            runs = std::atoi(value.c_str());
        } else if (flag == "--seed") {
            seed = std::strtoull(value.c_str(), nullptr, 10);
        } else if (flag == "--flow" && (value == "game" || value == "dev-run")) {
            flow = value == "game" ? reliability::GameSession::Flow::WholeGame
                                   : reliability::GameSession::Flow::DevRun;
        } else {
            std::fprintf(stderr, "tuk-soak: unknown option '%s %s'\n", flag.c_str(), value.c_str());
            return 2;
        }
    }
    engine::Log::setSink([](engine::LogLevel, const std::string&) {});
    char pattern[] = "/tmp/tuk-soak-XXXXXX";
    const std::string dir = std::string(mkdtemp(pattern)) + "/";
    Bot::Options bot;
    bot.reactionTime = 0.05f;
    bot.missRate = 0.05f;
    bot.seed = seed;
    int failures = 0;
    {
        reliability::GameSession::Options options;
        options.dataDir = dir;
        options.seed = seed;
        options.flow = flow;
        // The developer run has its own bot, which plays again by itself.
        if (flow == reliability::GameSession::Flow::DevRun) {
            options.bot = bot;
        }
        reliability::GameSession session(options);
        if (!session.start()) {
            std::fprintf(stderr, "tuk-soak: the game did not start\n");
            return 2;
        }
        Tour tour(session, bot);
        reliability::FlowWatch watch;
        std::vector<Sample> devSamples;
        long frames = 0;
        long runStart = 0, longestRun = 0;
        while (session.finishedRuns() < runs && !session.ended()) {
            const int before = session.finishedRuns();
            session.step();
            ++frames;
            if (session.finishedRuns() != before) {
                longestRun = std::max(longestRun, frames - runStart);
                runStart = frames;
                if (flow == reliability::GameSession::Flow::DevRun) {
                    devSamples.push_back({reliability::GameSession::nodeCount(),
                                          reliability::GameSession::residentKilobytes()});
                }
            }
            const auto stuck = watch.afterFrame();
            const bool stalled = flow == reliability::GameSession::Flow::DevRun
                                     ? frames - runStart > kRunFrames
                                     : !tour.frame();
            if (stuck || stalled) {
                std::printf("tuk-soak: stuck after %d runs: %s\n  state: %s\n  data kept in %s\n",
                            session.finishedRuns(), stuck ? stuck->c_str() : "a step did not finish",
                            reliability::FlowWatch::describeState().c_str(), dir.c_str());
                return 1;
            }
        }
        const std::vector<Sample>& samples =
            flow == reliability::GameSession::Flow::DevRun ? devSamples : tour.samples();
        if (samples.empty()) {
            std::printf("tuk-soak: no run was sampled\n");
            return 1;
        }
        const std::size_t warm = samples.size() / 10;
        // Highest node counts of the first and the last tenth (at least ten runs each), boosted
        // runs apart from the others: a boosted run has a node more, and boosted runs need not
        // come in both tenths. A kind found in only one of them is not compared.
        const std::size_t tenth = std::max<std::size_t>(10, warm);
        std::size_t earlyMax[2] = {}, lateMax[2] = {};
        bool early[2] = {}, late[2] = {};
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const int kind = samples[i].boosted ? 1 : 0;
            if (i < tenth) {
                earlyMax[kind] = std::max(earlyMax[kind], samples[i].nodes);
                early[kind] = true;
            }
            if (i + tenth >= samples.size()) {
                lateMax[kind] = std::max(lateMax[kind], samples[i].nodes);
                late[kind] = true;
            }
        }
        const Sample& first = samples.front();
        const Sample& last = samples.back();
        for (int kind = 0; kind < 2; ++kind) {
            if (early[kind] && late[kind] && lateMax[kind] > earlyMax[kind]) {
                std::printf("tuk-soak: nodes grew from %zu to %zu (highest of the first and the last tenth%s)\n",
                            earlyMax[kind], lateMax[kind], kind == 1 ? ", boosted runs" : "");
                ++failures;
            }
        }
        if (last.kilobytes - samples[warm].kilobytes > 64 * 1024) {
            std::printf("tuk-soak: resident memory grew from %ld to %ld kB\n", samples[warm].kilobytes,
                        last.kilobytes);
            ++failures;
        }
        std::printf("tuk-soak: coverage\n%s", watch.describeCoverage({}).c_str());
        std::printf(
            "tuk-soak: %d runs (%d laps, %.1f hours of game time, longest run %.0f s), nodes %zu -> %zu "
            "(highest of the first and last tenth %zu, %zu, boosted runs %zu, %zu), resident %ld -> %ld kB, slope after the first "
            "tenth %.2f kB per run\n",
            session.finishedRuns(), tour.laps(), static_cast<double>(frames) / (60.0 * 3600.0),
            static_cast<double>(longestRun) / 60.0, first.nodes, last.nodes, earlyMax[0], lateMax[0],
            earlyMax[1], lateMax[1], first.kilobytes, last.kilobytes, slope(samples, warm));
    }
    if (failures == 0) {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    } else {
        std::printf("tuk-soak: data kept in %s\n", dir.c_str());
    }
    return failures == 0 ? 0 : 1;
}
