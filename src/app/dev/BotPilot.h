#pragma once
// The bot's way through the real game: on the title screen it presses START (a finger on the
// button) once the scene is in, on the game scene it lets a Bot play the run, and when the run
// is over it reports the run's summary and, if asked to, presses START again for the next
// one (answering with Enter a popup of the run's end that waits, such as the new record's name
// entry). As it presses START it sets the shared random generator to the run seed, so a run's
// summary depends on that seed only, not on what the splash and the title drew before it.
//
// It follows the scene manager frame by frame (an update on the engine scheduler) and hears the
// game manager while a run of its own is on. The application delegate owns it.

#include "app/dev/Bot.h"
#include "app/dev/RunSummary.h"
#include "engine/base/Ref.h"
#include "rules/GameManager.h"

#include <cstdint>
#include <functional>

class BotPilot : public engine::Ref, public GameManagerListener {
public:
    struct Options {
        Bot::Options bot;
        std::uint64_t runSeed = 1;
        // After a run: START again (else the pilot waits).
        bool playAgain = true;
        std::function<void(const RunSummary&)> onRunOver;
        // Presses through a dialog of the platform (drawn over the scene) that waits for an
        // answer; true when there was one.
        std::function<bool()> answerPlatformDialog;
        // False when a replay brings the presses: the pilot then presses nothing and puts no
        // bot on a run; it only sets the run seed where it would have pressed START (so the
        // replay draws what the recording drew) and reports the runs.
        bool pressButtons = true;
    };

    // On the title, from the end of its transition to the press of START.
    static constexpr float kStartDelay = 1.f;
    // On the game-over screen, from the end of the run to START.
    static constexpr float kPlayAgainDelay = 2.f;

    static engine::RefPtr<BotPilot> create(const Options& options);
    ~BotPilot() override;

    // The run so far (finished once it is over); empty before the first run.
    RunSummary getSummary() const;
    // The bot playing the current run; null outside a run.
    Bot* getBot() const { return m_bot.get(); }
    int getRunCount() const { return m_runCount; }

    // GameListener
    void onGameStart() override;
    void onPreGameOver() override;
    void onContinue() override;
    void onGameOver() override;

private:
    explicit BotPilot(Options options);
    void update(float dt);

    Options m_options;
    // The scene a bot was put on (identity only, never dereferenced).
    const void* m_runScene = nullptr;
    engine::RefPtr<Bot> m_bot;
    float m_waited = 0.f;
    bool m_clockRunning = false;
    bool m_over = false;
    double m_seconds = 0.0;
    int m_runCount = 0;
};
