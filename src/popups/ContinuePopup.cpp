/*
 * Plays an entrance, counts down by chaining skeleton animations and ends in one of two listeners.
 * onEnter() starts the entrance, whose timer calls onEnterActionFinished(), and that sets the
 * count and plays the first number. From there both completed animations and taps lower m_count
 * and call countdown(). m_timedOut and m_continueClicked shut out each other's outcome: timeOut()
 * and onClickContinue() each check the other's flag first.
 */
#include "popups/ContinuePopup.h"

#include "engine/actions/Actions.h"
#include "framework/ZFAudioEngine.h"
#include "framework/ZFNodeUtils.h"
#include "framework/ZFSpineHelper.h"
#include "framework/ZFStringUtils.h"
#include "popups/PopupAssets.h"
#include "popups/PopupPictures.h"

#include <algorithm>

namespace {
constexpr float kButtonY = 392.f;
constexpr float kButtonZoomScale = 0.05f;
constexpr float kButtonPopScale = 1.1f;
constexpr float kButtonPopDuration = 0.15f;
constexpr float kButtonSettleDuration = 0.05f;
constexpr float kButtonHideDuration = 0.15f;
constexpr const char* kEnterKey = "CONTINUE_ENTER_FINISHED";
constexpr const char* kExitKey = "CONTINUE_EXIT_FINISHED";
} // namespace

engine::RefPtr<ContinuePopup> ContinuePopup::create() {
    engine::RefPtr<ContinuePopup> popup(new ContinuePopup());
    return popup->init() ? popup : nullptr;
}

bool ContinuePopup::init() {
    if (!BasePopup::init()) {
        return false;
    }
    initMenu();
    return true;
}

void ContinuePopup::onEnter() {
    BasePopup::onEnter();
    runEnterAction(OnFinished());
}

void ContinuePopup::initContentView() {
    BasePopup::initContentView();
    const engine::Size win = popup_pictures::winSize();
    m_countdownAnimation = engine::SkeletonAnimation::create(kSkeletonFile);
    m_countdownAnimation->setAnchorPoint({0.5f, 0.5f});
    m_countdownAnimation->setPosition({win.width / 2, win.height / 2});
    m_countdownAnimation->setVisible(false);
    addChild(m_countdownAnimation);
    zanfir::ZFSpineHelper::clearAnimation(m_countdownAnimation.get(), "clear");
    engine::SkeletonAnimation* skeleton = m_countdownAnimation.get();
    // The listener is stored in the skeleton, so it captures a plain pointer; a RefPtr would make
    // the skeleton hold itself alive.
    m_countdownAnimation->setStartListener([skeleton](engine::TrackEntry*) { skeleton->setTimeScale(1.f); });
    m_countdownAnimation->setCompleteListener(
        [this](engine::TrackEntry* entry) { onAnimationComplete(entry); });
}

void ContinuePopup::onAnimationComplete(engine::TrackEntry* entry) {
    // Only the numbers count down; "enter", "exit" and "clear" are not integers.
    if (!entry || !zanfir::ZFStringUtils::isInteger(entry->getAnimationName())) {
        return;
    }
    // The count is that of the number just completed. When "1" completes, the count becomes 0 and
    // "0" is played; when that completes, the count is already 0 and the time is up.
    if (m_count <= 0) {
        timeOut();
    } else {
        --m_count;
        countdown();
    }
}

void ContinuePopup::initMenu() {
    const engine::Size win = popup_pictures::winSize();
    engine::RefPtr<engine::Widget> tapCatcher = zanfir::ZFNodeUtils::createTouchNode();
    tapCatcher->setTouchEventCallback([this](engine::Widget*, engine::Widget::TouchEventType type) {
        // Reacting to Began alone makes one touch one step. At 0 taps are ignored, so the count
        // cannot go negative and "0" plays to its end, which is what triggers the time-out.
        if (type != engine::Widget::TouchEventType::Began || m_count <= 0) {
            return;
        }
        zanfir::ZFAudioEngine::getInstance()->playEffect(kClickSound);
        --m_count;
        countdown();
    });
    addChild(tapCatcher);

    m_continueButton = zanfir::ZFButton::create(popup_pictures::gameImage("btn_continue_free.png"));
    m_continueButton->setTag(kContinueButtonTag);
    m_continueButton->setZoomScale(kButtonZoomScale);
    m_continueButton->setAnchorPoint({0.5f, 0.5f});
    m_continueButton->setPosition({win.width / 2, kButtonY});
    m_continueButton->setOnClickListener([this](engine::Node*) { onClickContinue(); });
    // The higher z-order puts the button above the full-screen tap catcher, so a press on it does
    // not count as a skip.
    addChild(m_continueButton, 1);
}

void ContinuePopup::countdown() {
    engine::SkeletonAnimation* skeleton = m_countdownAnimation.get();
    // Clearing first drops a number cut short by a tap, so its completion cannot lower the count a
    // second time.
    skeleton->clearTracks();
    skeleton->setAnimation(0, std::to_string(m_count), false);
    skeleton->update(0.f);
}

void ContinuePopup::onClickContinue() {
    if (m_timedOut) {
        return;
    }
    m_continueClicked = true;
    // With its tracks gone the current number cannot complete, so the countdown stops here while
    // the listener does its work.
    m_countdownAnimation->clearTracks();
    m_countdownAnimation->stopAllActions();
    m_countdownAnimation->unscheduleAllCallbacks();
    if (m_onContinueListener) {
        // The listener may remove this popup or set another listener, so the popup is held and a
        // copy of the function is called.
        const engine::RefPtr<ContinuePopup> keepAlive(this);
        const Listener listener = m_onContinueListener;
        listener();
    }
}

void ContinuePopup::timeOut() {
    // A continue that was clicked first stands, even if a number completes afterwards.
    if (m_continueClicked) {
        return;
    }
    m_timedOut = true;
    // This must come before the dismissal, because runExitAction() puts its own finishing timer on
    // this popup and would lose it.
    unscheduleAllCallbacks();
    dismissWithAction([this] {
        if (m_onTimeOutListener) {
            const Listener listener = m_onTimeOutListener;
            listener();
        }
    });
}

void ContinuePopup::runEnterAction(OnFinished onFinished) {
    // The animation's own length counts unless it is too short: an "enter" of 0.2 s still gives
    // 0.3 s.
    const float duration = std::max(m_countdownAnimation->getAnimationDuration("enter"), kMinEnterDuration);
    BasePopup::runEnterAction(duration, onFinished);
    lockScreenTouches();
    m_countdownAnimation->setVisible(true);
    m_countdownAnimation->setAnimation(0, "enter", false);
    m_countdownAnimation->update(0.f);
    m_continueButton->setScale(0.f);
    // The pop takes 0.15 + 0.05 = 0.2 s, within the 0.3 s minimum, so the button has its full size
    // before touches are unlocked.
    m_continueButton->runAction(
        engine::Sequence::create(engine::ScaleTo::create(kButtonPopDuration, kButtonPopScale),
                                 engine::ScaleTo::create(kButtonSettleDuration, 1.f)));
    scheduleOnce(
        [this, onFinished = std::move(onFinished)](float) {
            // The callback may release the popup, which must last until this function returns.
            const engine::RefPtr<ContinuePopup> keepAlive(this);
            unlockScreenTouches();
            onEnterActionFinished();
            if (onFinished) {
                onFinished();
            }
        },
        duration, kEnterKey);
}

void ContinuePopup::runExitAction(OnFinished onFinished) {
    const float duration = std::max(m_countdownAnimation->getAnimationDuration("exit"), kMinExitDuration);
    BasePopup::runExitAction(duration, onFinished);
    lockScreenTouches();
    m_countdownAnimation->setAnimation(0, "exit", false);
    // Shrinking takes 0.15 s, which fits into the shortest exit of 0.2 s.
    m_continueButton->runAction(engine::ScaleTo::create(kButtonHideDuration, 0.f));
    scheduleOnce(
        [this, onFinished = std::move(onFinished)](float) {
            const engine::RefPtr<ContinuePopup> keepAlive(this);
            unlockScreenTouches();
            onExitActionFinished();
            if (onFinished) {
                onFinished();
            }
        },
        duration, kExitKey);
}

void ContinuePopup::onEnterActionFinished() {
    BasePopup::onEnterActionFinished();
    zanfir::ZFAudioEngine::getInstance()->playBGM(kMusic, true);
    // The count is set afresh when the entrance ends. Without taps, eleven animations follow, "10"
    // down to "0".
    m_count = kStartCount;
    countdown();
}
