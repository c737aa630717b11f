#pragma once
// A player that plays a run by itself: it looks at the lowest block of the column and, a
// reaction time after its last press, presses the button that beats it, now and then the
// losing sign or the block's own sign instead (a loss, a draw), and in fever mode one of the two
// fever buttons, left and right in turn. It presses the way a finger does: a touch goes down at
// the button's centre on screen and lifts again, so the button's own touch handling, the touch
// lock after a draw and anything that swallows touches apply to it exactly as to a person.
//
// Its own presses go through the director's input queue, exactly like a backend's touches, so
// a recording of a bot's run replays without the bot.
//
// The bot is a node: it plays from the start of a run to its loss (again after a continue),
// while it is in the running scene, and pauses with it. It listens to the game manager while it
// is in the scene and keeps the game view alive while it plays on it. Its choices come from its own
// generator, seeded from its options, so the game's shared random sequence is the same with or without a bot.

#include "engine/platform/Random.h"
#include "engine/scene/Node.h"
#include "rules/GameManager.h"
#include "rules/TUKType.h"

#include <cstdint>

class GameView;
class TUKButton;

class Bot : public engine::Node, public GameManagerListener {
public:
    struct Options {
        // Seconds from the last press (or from the moment the buttons take touches again) to
        // the next one.
        float reactionTime = 0.25f;
        // Chances per sign press of pressing the losing sign and of pressing the block's own
        // sign; the rest of the time the bot presses the winning sign.
        float missRate = 0.01f;
        float drawRate = 0.04f;
        std::uint64_t seed = 1;
    };

    // The generator stream of the bot's choices (the seed comes from the options).
    static constexpr std::uint64_t kRandomStream = 0x5eed0b07u;

    static engine::RefPtr<Bot> create(GameView* view, const Options& options);
    Bot() = default;
    using engine::Node::init;
    bool init(GameView* view, const Options& options);
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    bool isPlaying() const { return m_playing; }

    // GameListener
    void onGameStart() override;
    void onPreGameOver() override;
    void onContinue() override;
    void onGameOver() override;

    // A press as a finger makes it: a touch down at the centre of `button` on screen, then up.
    // The touch reaches whatever listens there first, which need not be the button.
    static void press(const engine::Node* button);
    // The same press queued as input for the next frame, where the director's input seam (a
    // recorder) sees it. The bot plays this way.
    static void queuePress(const engine::Node* button);

    // The sign a bot with those chances presses against `block` for a draw `roll` in [0, 1).
    static TUKType chooseSign(const Options& options, TUKType block, float roll);
    int getPressCount() const { return m_pressCount; }
    const Options& getOptions() const { return m_options; }

private:
    // The button to press now, or null when there is none to press.
    TUKButton* chooseButton();

    engine::RefPtr<GameView> m_view;
    Options m_options;
    engine::Random m_random;
    bool m_playing = false;
    float m_waited = 0.f;
    int m_nextFeverSide = 0;
    int m_pressCount = 0;
};
