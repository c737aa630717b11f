#pragma once
// The window-sized layer of the game screen that holds the five sign buttons: three for normal
// mode (rock, paper, scissors) and two fever buttons, each set in its own container, only one
// set shown at a time. It forwards presses to the game view through two listeners without
// judging them, locks every button for a while after a draw, and plays the tap hint that shows
// which button to press next. It follows the game manager's events to switch the sets and to
// hide the hint.
// The layer registers with the game manager when it is made and unregisters when it leaves the
// scene (or dies without having entered one). Buttons, containers and hint are its children.

#include "engine/input/EventListener.h"
#include "engine/scene/Node.h"
#include "engine/spine/SkeletonAnimation.h"
#include "rules/GameManager.h"
#include "rules/GameMode.h"
#include "rules/TUKType.h"
#include "screen/TUKButton.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class TUKButtonLayer : public engine::Node, public GameManagerListener {
public:
    static constexpr const char* kTouchLockedKey = "SCHEDULER_TOUCH_LOCKED";
    static constexpr const char* kTapHintFile = "anims/tap.json";
    static constexpr const char* kClearAnimation = "clear";
    static constexpr const char* kPadSuffix = "_ipad";
    static constexpr float kTapHintFadeDuration = 0.1f;
    // Distance of the buttons' centres from the bottom of the window.
    static constexpr float kButtonY = 100.f;
    static constexpr float kSignButtonMargin = 12.f;
    static constexpr float kFeverButtonMargin = 10.f;

    using NormalButtonClickListener = std::function<void(TUKType)>;
    // Gets the fever button's index: 0 left, 1 right.
    using FeverButtonClickListener = std::function<void(int)>;

    TUKButtonLayer() = default;
    static engine::RefPtr<TUKButtonLayer> create();
    // False when a button cannot be made.
    bool init() override;
    void onExit() override;

    // Both sets, shown or not.
    void setButtonTouchEnabled(bool enabled);
    // Disables every button; more than 0 seconds enables them all again after that long, 0 or
    // less leaves them disabled until setButtonTouchEnabled(true).
    void touchLocked(float seconds);
    // Shows the set of that mode and hides the other.
    void switchButton(GameMode mode);

    // Plays the hint of the first button of the list (looping); an empty list leaves it hidden.
    void showTapHint(const std::vector<TUKButton*>& buttons);
    // The hint of the first button of that type.
    void showTapHint(TUKType type);
    void showTapHintFeverMode();
    // Animated: fades the hint out first.
    void hideTapHint(bool animated);

    void onClickNormalButton(TUKType type);
    void onClickFeverButton(int index);

    virtual const NormalButtonClickListener& getOnNormalButtonClickListener() const {
        return m_onNormalButtonClickListener;
    }
    virtual void setOnNormalButtonClickListener(NormalButtonClickListener listener) {
        m_onNormalButtonClickListener = std::move(listener);
    }
    virtual const FeverButtonClickListener& getOnFeverButtonClickListener() const {
        return m_onFeverButtonClickListener;
    }
    virtual void setOnFeverButtonClickListener(FeverButtonClickListener listener) {
        m_onFeverButtonClickListener = std::move(listener);
    }

    // Rock, paper, scissors, fever left, fever right.
    const std::vector<engine::RefPtr<TUKButton>>& getButtons() const { return m_buttons; }
    // Null for a mode without a set.
    engine::Node* getButtonContainer(GameMode mode) const;
    // The button a key stands for in the set on show (Left/A rock, Down/S paper, Right/D
    // scissors; Left/A and Right/D the two fever buttons); null for a key that presses none.
    TUKButton* getButtonForKey(engine::KeyCode key) const;
    engine::SkeletonAnimation* getTapHint() const { return m_tapHint.get(); }

    void onGameStart() override;
    void onGameModeChanged(GameMode mode) override;
    void onPreGameOver() override;
    void onLastFeverBlockHit() override;

private:
    [[nodiscard]] bool initNormalButtons();
    [[nodiscard]] bool initFeverButtons();
    void initTapHint();
    engine::Node* addContainer(GameMode mode);
    // The hint animation for a button of that type on this screen shape; "" for no type.
    static std::string getTapHintAnimation(TUKType type);
    // Hidden, fully opaque and in the "clear" pose.
    static void resetTapHint(engine::SkeletonAnimation* hint);

    NormalButtonClickListener m_onNormalButtonClickListener;
    FeverButtonClickListener m_onFeverButtonClickListener;
    std::map<GameMode, engine::Node*> m_buttonContainers;
    std::vector<engine::RefPtr<TUKButton>> m_buttons;
    engine::RefPtr<engine::SkeletonAnimation> m_tapHint;
    // The hint's fade-out, built once and rerun on each animated hide.
    engine::RefPtr<engine::Action> m_tapHintFade;
};
