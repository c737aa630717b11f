#pragma once
// The play field. It composes the background, the drifting cloud, the block column and the
// fighter, and on the game scene also the sign buttons, the time gauge, the dark cloud and the
// level and score labels. It is the glue between input and rules: a button press becomes a
// showdown against the lowest block, and the view then drives the fighter, the column, the gauge
// and the game manager in a fixed order. It keeps the displayed score, schedules the tap hint,
// plays the mode music and runs the boost sequence a gift grants at the start of a run.
//
// The scene manager makes one view per main and game scene and adds it behind everything else;
// it says at creation whether the view is for the game scene (the view asks nothing above it).
// The view registers with the game manager in init, before it makes its children (so it hears
// every event before them), and unregisters when it leaves the scene. It owns its children.

#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/spine/SkeletonAnimation.h"
#include "rules/GameManager.h"
#include "rules/TUKType.h"

#include <functional>

class DarkCloud;
class GameManager;
class Man;
class TimeBar;
class TUKBlock;
class TUKBlockLayer;
class TUKButtonLayer;

class GameView : public engine::Node, public GameManagerListener {
public:
    enum Tag : int {
        kBackgroundTag = 1,
        kCloudTag = 2,
        kFeverBackgroundTag = 3,
        kFeverFireTag = 4,
        kLevelLabelTag = 5,
        kScoreLabelTag = 6,
    };

    static constexpr const char* kBackgroundFile = "images/game/TUK_bg.png";
    static constexpr const char* kBottomFile = "images/game/TUK_bg_bottom.png";
    static constexpr const char* kCloudSkeleton = "anims/TUK_cloud.json";
    static constexpr const char* kFeverBackgroundSkeleton = "anims/fevermode_bg.json";
    static constexpr const char* kFeverFireSkeleton = "anims/fevermode_fire.json";
    static constexpr const char* kBoostSkeleton = "anims/boost_on.json";
    static constexpr const char* kFontFile = "fonts/Commodore.ttf";
    static constexpr float kFontSize = 70.f;
    static constexpr const char* kNormalMusic = "sounds/bgm_game_endless_pain_of_nightmares.mp3";
    static constexpr const char* kFeverMusic = "sounds/bgm_game_fever_metal_opening.mp3";
    static constexpr const char* kVibrateKey = "VIBRATE";
    static constexpr const char* kTapHintKey = "SCHEDULER_TAP_HINT";
    static constexpr const char* kBoostHitBlockKey = "SCHEDULER_BOOST_HIT_BLOCK";
    static constexpr const char* kBoostScoreStartEvent = "score_start";
    static constexpr const char* kBoostScoreEndEvent = "score_end";
    // The fighter's knock-back moves during a draw carry this action tag.
    static constexpr int kKnockBackActionTag = 1000;
    static constexpr int kOverlayZOrder = 100;
    static constexpr int kBoostZOrder = 1000;
    static constexpr float kTimeBarTopOffset = 62.f;
    static constexpr float kLevelLabelOffset = 390.f;
    static constexpr float kScoreLabelOffset = 290.f;
    static constexpr float kTapHintDelay = 0.5f;
    static constexpr float kCloudFadeInDuration = 1.5f;
    static constexpr float kVibrateDuration = 0.1f;
    static constexpr float kLevelLabelMoveDuration = 0.2f;
    static constexpr float kLevelLabelHoldDuration = 1.f;
    static constexpr float kBoostScoreDuration = 2.2f;
    static constexpr float kBoostHitInterval = 0.1f;
    static constexpr float kKnockBackStepDuration = 0.03f;

    // The full play field for the game scene, the backdrop only for the main scene.
    static engine::RefPtr<GameView> create(bool onGameScene);
    explicit GameView(bool onGameScene);

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;

    void initBg();
    void initBlock();
    void initMan();
    void initTUKButton();
    void initTimeBar();
    void initLabels();

    bool isOnGameScene() const { return m_onGameScene; }
    // Null on the main scene (the sign buttons, the gauge and the dark cloud exist only on the
    // game scene).
    TUKButtonLayer* getButtonLayer() const { return m_buttonLayer.get(); }
    Man* getMan() const { return m_man.get(); }
    TUKBlockLayer* getBlockLayer() const { return m_blockLayer.get(); }
    TimeBar* getTimeBar() const { return m_timeBar.get(); }
    DarkCloud* getDarkCloud() const { return m_darkCloud.get(); }
    engine::Label* getLevelLabel() const;
    engine::Label* getScoreLabel() const;
    // The score the view shows (the game manager's is set from it).
    int getScore() const { return m_score; }

    // --- The road of a tap ----------------------------------------------------------------
    void onClickNormalButton(TUKType tap);
    void onClickFeverButton(int index);
    void hitBlock(TUKBlock* block, TUKType tap);
    void drawBlock(TUKBlock* block);
    void misBlock(TUKBlock* block);

    void updateScore();
    // The fever buttons while the lowest block is a fever block, the sign buttons otherwise.
    void updateButtonMode();
    void scheduleTapHint();
    void unscheduleTapHint();
    void showTapHint();
    void reset();
    void showLevelLabel();

    // GameListener
    void onGameStart() override;
    void onGamePause() override;
    void onGameResume() override;
    void onPreGameOver() override;
    void onContinue() override;
    void onGameOver() override;
    void onBoostStart() override;
    void onBoostEnd() override;
    void onLevelChanged(LevelInfo level) override;
    void onGameModeChanged(GameMode mode) override;
    void onLastFeverBlockHit() override;

    // Something drawn over the view hides part of it with opaque pixels (a popup's panel at
    // rest): `cover` answers, at every draw while the view is shown alone, the hidden rectangle
    // in world space, or an empty one when nothing is hidden then. The view's children are drawn
    // only around it. One cover at a time; clearCover(owner) removes only the owner's own.
    using CoverQuery = std::function<engine::Rect()>;
    void setCover(const void* owner, CoverQuery cover);
    void clearCover(const void* owner);

    void visit(engine::DrawList& list, const engine::VisitState& parent) override;

protected:
    // The layers under the bottom picture are drawn only above its top edge while the view is
    // shown alone: the bottom is opaque and hides the rest, except in a cross-fade, which makes
    // it translucent. A cover cuts every child the same way.
    void visitChild(engine::Node& child, engine::DrawList& list, const engine::VisitState& state) override;

private:
    void setLabelText(int tag, const std::string& text);
    // One automatic hit of the boost: the sign that beats the lowest block, no score, no refill.
    void boostHitBlock();
    void onBoostEvent(const engine::SkeletonEvent& event, int amount);
    engine::SkeletonAnimation* getSkeleton(int tag) const;

    GameManager* m_gameManager;
    bool m_onGameScene;
    int m_score = 0;
    engine::RefPtr<TUKBlockLayer> m_blockLayer;
    engine::RefPtr<TUKButtonLayer> m_buttonLayer;
    engine::RefPtr<Man> m_man;
    engine::RefPtr<TimeBar> m_timeBar;
    engine::RefPtr<DarkCloud> m_darkCloud;
    // Opaque over the whole width; the children added before it draw under it.
    engine::Sprite* m_bottom = nullptr;
    std::vector<engine::Node*> m_underBottom;
    bool m_shownAlone = false;
    const void* m_coverOwner = nullptr;
    CoverQuery m_cover;
    engine::Rect m_frameCover; // this frame's, in world space; empty: none
};
