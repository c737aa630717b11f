#pragma once
// The player's fighter: the selected character standing on the left or the right of the block
// column. It punches on every winning tap (with the character's punch sound, or the default
// punch and now and then a kung-fu voice), moves to the side of the pressed button, carries the
// fever gauge that winning taps fill and that starts fever mode when full, dies at the end of a
// run and comes back with a "1UP" after a continue.
//
// The fighter registers with the game manager in init and with the character manager while it
// is in the scene; it leaves both when it exits. The death animation it adds to the running
// scene is kept in removeNodes and removed on reset and exit.

#include "engine/actions/Action.h"
#include "engine/nodes/Animation.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Node.h"
#include "player/Character.h"
#include "rules/GameManager.h"
#include "rules/TUKRule.h"
#include "rules/TUKType.h"

#include <functional>
#include <vector>

class GameManager;

namespace zanfir {
class ZFAnimationSprite;
}

class Man : public engine::Node, public GameManagerListener {
public:
    enum Position : int {
        LEFT = 0,
        RIGHT = 1,
    };
    enum AnimationType : int {
        IDLE = 0,
        ATTACK = 1,
    };

    static constexpr const char* kFeverGageBgFile = "images/game/TUK_gage_fever_bg.png";
    static constexpr const char* kFeverGageFillFile = "images/game/TUK_gage_fever_green.png";
    static constexpr const char* kFeverGageFlashFile = "images/game/TUK_gage_fever_white.png";
    static constexpr const char* kPunchSound = "sounds/punch_1.mp3";
    static constexpr const char* kDieSound = "sounds/thunder.mp3";
    static constexpr const char* kLifeUpSound = "sounds/life_up.mp3";
    static constexpr const char* kVoiceSounds[] = {
        "sounds/kung_fu_voice_1.mp3",
        "sounds/kung_fu_voice_2.mp3",
        "sounds/kung_fu_voice_3.mp3",
        "sounds/kung_fu_voice_4.mp3",
    };
    static constexpr int kVoiceCount = 4;
    // A voice replaces the punch on every 15th attack since the last voice.
    static constexpr int kAttacksPerVoice = 15;
    static constexpr const char* kDieAnimationFile = "anims/die.json";
    static constexpr const char* kDieEvent = "die";
    static constexpr const char* kFontFile = "fonts/Commodore.ttf";
    static constexpr const char* kFeverGageResetKey = "SCHEDULER_FEVER_GAGE_RESET";
    static constexpr const char* kContinueEffectDelayKey = "CONTINUE_EFFECT_DELAY";

    static constexpr float kSideOffsetX = 194.f;
    static constexpr float kPositionY = 345.f;
    static constexpr float kIdleFrameDelay = 0.5f;
    static constexpr float kAttackFrameDelay = 0.0666f;
    static constexpr float kFeverGageShrinkDuration = 0.07f;
    static constexpr float kFeverGageFlashDuration = 0.04f;
    static constexpr int kSceneEffectZOrder = 100;

    // The selected character of the character manager.
    static engine::RefPtr<Man> create();
    static engine::RefPtr<Man> create(const Character& character);

    Man();
    using engine::Node::init;
    bool init(const Character& character);
    bool init() override;

    // --- Appearance -----------------------------------------------------------------------
    void initImage();
    engine::RefPtr<engine::Animation> createAnimation(AnimationType type) const;
    // Replaces the picture's animation: ATTACK plays once, IDLE loops. `onFinished` (optional)
    // runs when a started ATTACK ends.
    void setAnimation(AnimationType type, bool run, std::function<void()> onFinished);
    void playAnimation(AnimationType type, bool run,
                       std::function<void(zanfir::ZFAnimationSprite*)> onFinished);
    engine::Animation* animationFor(AnimationType type);
    void runAttackAnimation();
    void setManPosition(Position position);
    bool isPositionLeft() const { return m_position == LEFT; }
    virtual Position getManPosition() const { return m_position; }
    // Copies the character; with `reset` the fighter starts afresh (new idle frames at once).
    void setCharacter(const Character& character, bool reset);
    const Character& getCharacter() const { return m_character; }
    zanfir::ZFAnimationSprite* getImage() const { return m_image.get(); }

    void onEnter() override;
    void onExit() override;

    // --- Showdown -------------------------------------------------------------------------
    void showdown(TUKResult result, TUKType tap, TUKType block);
    void resultWin(TUKType tap, TUKType block);
    void resultLose() {}
    void resultDraw();
    // A fever tap: the fighter jumps to that side and attacks; no fever points.
    void rockNroll(Position position);
    void playAttackSound();

    // --- Fever gauge ----------------------------------------------------------------------
    void initFeverGage();
    void setFeverGageVisible(bool visible);
    bool isFeverGageVisible() const;
    // Clamped to 0 .. capacity (NaN counts as 0); a full gauge starts fever mode.
    void setFeverPoint(float point, bool update);
    void addFeverPoint(float point, bool update) { setFeverPoint(m_feverPoint + point, update); }
    void resetFeverPoint(bool animated);
    void updateFeverGage();
    float getFeverPoint() const { return m_feverPoint; }
    // The fever section's max_point truncated to a whole number.
    float getFeverCapacity() const;
    engine::Sprite* getFeverGage() const { return m_feverGage.get(); }
    engine::Sprite* getFeverGageFill() const { return m_feverGageFill.get(); }
    engine::Sprite* getFeverGageFlash() const { return m_feverGageFlash.get(); }

    // --- Death, continue and cleanup ------------------------------------------------------
    void runDieAnimation();
    void clearRemoveNodes();
    void reset();

    // GameListener
    void onGameStart() override;
    void onGameRestart() override;
    void onStartTimer() override;
    void onGameModeChanged(GameMode mode) override;
    void onLastFeverBlockHit() override;
    void onPreGameOver() override;
    void onContinue() override;

private:
    void runContinueEffect();

    GameManager* m_gameManager;
    Character m_character;
    engine::RefPtr<zanfir::ZFAnimationSprite> m_image;
    // The frames of the current character, built on first use.
    engine::RefPtr<engine::Animation> m_attackAnimation;
    engine::RefPtr<engine::Animation> m_idleAnimation;
    Position m_position = LEFT;
    float m_feverPoint = 0.f;
    engine::RefPtr<engine::Sprite> m_feverGage;
    engine::RefPtr<engine::Sprite> m_feverGageFill;
    engine::RefPtr<engine::Sprite> m_feverGageFlash;
    engine::RefPtr<engine::Action> m_feverGageBlink;
    std::vector<engine::RefPtr<engine::Node>> m_removeNodes;
    int m_attackCount = 0;
    int m_voiceIndex = 0;
    // The "1UP" label while it waits for its rise; dropped if the run is lost meanwhile.
    engine::RefPtr<engine::Label> m_continueLabel;
};
