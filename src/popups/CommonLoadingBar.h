#pragma once
// Covers the screen while the game waits for an outside service (a video ad to open): the
// word "CONNECT" with a row of dots that grows every 0.3 s over a dimmed screen. It swallows
// every touch from the moment it is shown; the dimming and the text wait for the UI delay, so
// that a short wait does not flash on screen. It has no animations.

#include "engine/nodes/Label.h"
#include "popups/BasePopup.h"

#include <string>

class CommonLoadingBar : public BasePopup {
public:
    static constexpr const char* kDotKey = "CommonLoadingBar Dot";
    static constexpr const char* kShowDelayKey = "SCHEDULER_SHOW_DELAY";
    static constexpr const char* kDismissDelayKey = "SCHEDULER_DISMISS_DELAY";
    static constexpr float kDotInterval = 0.3f;
    static constexpr int kMaxDots = 3;
    static constexpr float kFontSize = 60.f;

    CommonLoadingBar() : BasePopup(PopupType::LOADING_BAR) {}
    static engine::RefPtr<CommonLoadingBar> create();

    bool init() override;
    void initBackgroundView() override;
    void initContentView() override;
    using BasePopup::runEnterAction;
    using BasePopup::runExitAction;
    void runEnterAction(float duration, OnFinished onFinished) override;
    void runExitAction(float duration, OnFinished onFinished) override;
    void onEnter() override;

    virtual float getUIDelay() const { return m_uiDelay; }
    virtual void setUIDelay(float seconds) { m_uiDelay = seconds; }
    virtual const std::string& getMessage() const { return m_message; }
    // Shown from the next dot tick on.
    void setMessage(const std::string& text) { m_message = text; }

    // Adds the bar to `parent` (the running scene when null) at `zOrder`; once only.
    void show(engine::Node* parent, int zOrder);
    void show(int zOrder) { show(nullptr, zOrder); }
    // Nothing unless shown; with 0 it goes at once, otherwise it hides and goes after `delay`.
    void dismissWithDelay(float delay);

    bool isShowing() const { return m_showing; }
    engine::Label* getLabel() const { return m_label.get(); }

private:
    void setViewsVisible(bool visible);
    void onDotTick();

    bool m_showing = false;
    float m_uiDelay = 0.f;
    int m_dotCount = 0;
    std::string m_message = "CONNECT";
    engine::RefPtr<engine::Label> m_label;
};
