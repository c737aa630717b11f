// tuk-monkey: random input against the real scenes: taps anywhere and on the buttons, several
// fingers at once (moved, lifted or cancelled), keys, the back key, background and foreground,
// and long pauses.
//
//   tuk-monkey [--events N] [--seed S]
//
// A stuck detector watches what a player would see change: the scene, the score and the run's
// state. If nothing changed over ten minutes of game time while taps kept coming, the game is
// stuck (exit 1). The back key ends the program; the monkey then starts it again.

#include "GameSession.h"

#include "app/SceneManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "rules/GameManager.h"
#include "screen/GameView.h"
#include "screen/TUKButtonLayer.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <tuple>

namespace {

using engine::KeyCode;
using engine::Vec2;

constexpr int kStuckFrames = 60 * 60 * 10;

// What a player sees change.
using Signature = std::tuple<const void*, int, bool, bool, bool>;

Signature signature() {
    const GameManager* manager = GameManager::getInstanceIfExists();
    return {engine::Director::getInstance()->getRunningScene(), manager ? manager->getScore() : -1,
            manager && manager->isGameOver(), manager && manager->isPreGameOver(),
            manager && manager->isGamePaused()};
}

// Where a finger lands: half the time on a sign button, else anywhere on screen.
Vec2 somewhere(std::mt19937_64& random) {
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    if (GameView* view = SceneManager::getGameView(); view && view->getButtonLayer() && unit(random) < 0.5f) {
        const auto& buttons = view->getButtonLayer()->getButtons();
        if (!buttons.empty()) {
            const auto& button =
                buttons[std::uniform_int_distribution<std::size_t>(0, buttons.size() - 1)(random)];
            const engine::Rect box = button->getBoundingBoxInWorld();
            return {box.getMinX() + unit(random) * box.size.width,
                    box.getMinY() + unit(random) * box.size.height};
        }
    }
    return {unit(random) * 720.f, unit(random) * 1280.f};
}

} // namespace

int main(int argc, char** argv) {
    long events = 100000;
    std::uint64_t seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--events") {
            events = std::atol(argv[i + 1]);
        } else if (flag == "--seed") {
            seed = std::strtoull(argv[i + 1], nullptr, 10);
        } else {
            std::fprintf(stderr, "tuk-monkey: unknown option '%s'\n", argv[i]);
            return 2;
        }
    }
    engine::Log::setSink([](engine::LogLevel, const std::string&) {});
    char pattern[] = "/tmp/tuk-monkey-XXXXXX";
    const std::string dir = std::string(mkdtemp(pattern)) + "/";
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<int> percent(0, 99);
    const KeyCode keys[] = {KeyCode::Left, KeyCode::Right, KeyCode::Down,  KeyCode::A, KeyCode::S,
                            KeyCode::D,    KeyCode::Space, KeyCode::Enter, KeyCode::Up};

    auto session =
        std::make_unique<reliability::GameSession>(reliability::GameSession::Options{dir, seed, {}});
    if (!session->start()) {
        std::fprintf(stderr, "tuk-monkey: the game did not start\n");
        return 2;
    }
    int restarts = 0, stuck = 0, runs = 0;
    long framesSinceChange = 0, tapsSinceChange = 0;
    Signature last = signature();
    auto queue = [](std::function<void(engine::EventDispatcher&)> input) {
        engine::Director::getInstance()->queueInput(std::move(input));
    };
    auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            session->step();
            const Signature now = signature();
            if (now != last) {
                last = now;
                framesSinceChange = 0;
                tapsSinceChange = 0;
            } else if (++framesSinceChange > kStuckFrames && tapsSinceChange > 100) {
                std::printf("tuk-monkey: stuck (nothing changed for %d frames and %ld taps)\n", kStuckFrames,
                            tapsSinceChange);
                ++stuck;
                framesSinceChange = 0;
                tapsSinceChange = 0;
            }
        }
    };
    for (long event = 0; event < events && stuck == 0; ++event) {
        const int roll = percent(random);
        if (roll < 40) {
            const Vec2 at = somewhere(random);
            queue([at](engine::EventDispatcher& d) {
                d.touchBegan(0, at);
                d.touchEnded(0, at);
            });
            ++tapsSinceChange;
            step(1 + percent(random) % 3);
        } else if (roll < 55) {
            // Several fingers: down together, moved, then each lifted or cancelled.
            const int fingers = 2 + percent(random) % 4;
            std::vector<Vec2> places;
            for (int f = 0; f < fingers; ++f) {
                places.push_back(somewhere(random));
            }
            const bool cancel = percent(random) < 30;
            queue([places](engine::EventDispatcher& d) {
                for (std::size_t f = 0; f < places.size(); ++f) {
                    d.touchBegan(static_cast<int>(f) + 1, places[f]);
                }
            });
            step(1 + percent(random) % 5);
            queue([places](engine::EventDispatcher& d) {
                for (std::size_t f = 0; f < places.size(); ++f) {
                    d.touchMoved(static_cast<int>(f) + 1, places[f] + Vec2(13.f, -21.f));
                }
            });
            step(1);
            queue([places, cancel](engine::EventDispatcher& d) {
                for (std::size_t f = 0; f < places.size(); ++f) {
                    if (cancel) {
                        d.touchCancelled(static_cast<int>(f) + 1, places[f]);
                    } else {
                        d.touchEnded(static_cast<int>(f) + 1, places[f] + Vec2(13.f, -21.f));
                    }
                }
            });
            tapsSinceChange += fingers;
            step(1);
        } else if (roll < 75) {
            const KeyCode key = keys[percent(random) % std::size(keys)];
            queue([key](engine::EventDispatcher& d) {
                d.keyPressed(key);
                d.keyReleased(key);
            });
            ++tapsSinceChange;
            step(1);
        } else if (roll < 80) {
            // Input arriving while in the background is replayed on return, all in one frame.
            session->app().applicationDidEnterBackground();
            const Vec2 at = somewhere(random);
            queue([at](engine::EventDispatcher& d) {
                d.touchBegan(0, at);
                d.touchEnded(0, at);
                d.keyPressed(KeyCode::Enter);
                d.keyReleased(KeyCode::Enter);
            });
            step(1 + percent(random) % 60);
            session->app().applicationWillEnterForeground();
            step(1);
        } else if (roll < 82) {
            step(300 + percent(random) * 20); // a long pause
        } else if (roll == 82 && percent(random) < 10) {
            queue([](engine::EventDispatcher& d) {
                d.keyPressed(KeyCode::Back);
                d.keyReleased(KeyCode::Back);
            });
            step(1);
        } else {
            step(1 + percent(random) % 10);
        }
        if (session->ended()) {
            runs += session->finishedRuns();
            session.reset();
            session = std::make_unique<reliability::GameSession>(
                reliability::GameSession::Options{dir, seed + event, {}});
            if (!session->start()) {
                std::fprintf(stderr, "tuk-monkey: the game did not start again\n");
                return 2;
            }
            ++restarts;
            last = signature();
        }
    }
    runs += session->finishedRuns();
    session.reset();
    std::printf("tuk-monkey: %ld events, %d runs ended, %d restarts after the back key, %d stuck\n", events,
                runs, restarts, stuck);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return stuck == 0 ? 0 : 1;
}
