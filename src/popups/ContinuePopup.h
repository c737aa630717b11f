#pragma once
// Offered when a lost run may go on: a skeleton counts down from 10 to 0 beside one button that
// continues the run for free. A tap anywhere else skips to the next number. The popup only
// reports the outcome, once: continue (the button, before the time-out) or time-out (after its
// exit animation); whichever comes first wins. The game scene does the rest.
//
// The countdown is driven by the skeleton's completion notices: each number's animation, when
// it completes, plays the next lower one; "0" completing times out.

#include "engine/spine/SkeletonAnimation.h"
#include "framework/ZFButton.h"
#include "popups/BasePopup.h"

#include <functional>

class ContinuePopup : public BasePopup {
public:
    using Listener = std::function<void()>;

    static constexpr int kStartCount = 10;
    static constexpr int kContinueButtonTag = 100;
    static constexpr float kMinEnterDuration = 0.3f;
    static constexpr float kMinExitDuration = 0.2f;
    static constexpr const char* kSkeletonFile = "anims/continue.json";
    static constexpr const char* kMusic = "sounds/bgm_take_your_time.mp3";

    static engine::RefPtr<ContinuePopup> create();
    bool init() override;

    virtual Listener getOnContinueListener() const { return m_onContinueListener; }
    virtual void setOnContinueListener(Listener listener) { m_onContinueListener = std::move(listener); }
    virtual Listener getOnTimeOutListener() const { return m_onTimeOutListener; }
    virtual void setOnTimeOutListener(Listener listener) { m_onTimeOutListener = std::move(listener); }

    void onEnter() override;
    void initContentView() override;
    void runEnterAction(OnFinished onFinished) override;
    void runExitAction(OnFinished onFinished) override;
    void onEnterActionFinished() override;

    // Shows the animation of the current count from its start.
    void countdown();
    void onClickContinue();
    void timeOut();

    int getCount() const { return m_count; }
    bool isTimedOut() const { return m_timedOut; }
    bool isContinueClicked() const { return m_continueClicked; }
    engine::SkeletonAnimation* getCountdownAnimation() const { return m_countdownAnimation.get(); }
    zanfir::ZFButton* getContinueButton() const { return m_continueButton.get(); }

protected:
    ContinuePopup() : BasePopup(PopupType::CONTINUE) {}

private:
    void initMenu();
    void onAnimationComplete(engine::TrackEntry* entry);

    bool m_timedOut = false;
    bool m_continueClicked = false;
    Listener m_onContinueListener;
    Listener m_onTimeOutListener;
    int m_count = kStartCount;
    engine::RefPtr<engine::SkeletonAnimation> m_countdownAnimation;
    engine::RefPtr<zanfir::ZFButton> m_continueButton;
};
