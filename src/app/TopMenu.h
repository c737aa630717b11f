#pragma once
// The strip at the top of the title and game screens: one right-hand button that changes with
// the context (settings, back, close or pause). Exactly one of the four is shown; a change
// slides the old one out to the right and the new one in. While the menu's touch is off a
// blocker over the strip swallows touches. Clicks go to the click listener with the button's tag.
// Its buttons are its children; the owner (CommonMenu) decides what a click does.

#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"
#include "framework/ZFButton.h"
#include "framework/ZFNodeListener.h"

#include <functional>
#include <vector>

class TopMenu : public engine::Node, public zanfir::ZFNodeListener {
public:
    enum Tag : int {
        SETTING = 100,
        BACK = 101,
        CLOSE = 102,
        PAUSE = 103,
    };
    using OnClickListener = std::function<void(Tag)>;

    static constexpr float SLIDE_IN_DURATION = 0.3f;
    static constexpr float SLIDE_OUT_DURATION = 0.3f;
    static constexpr float kSwapDuration = 0.25f;
    static constexpr float kOpenX = 0.f;
    static constexpr float kClosedX = 110.f;
    static constexpr float kButtonRightMargin = 16.f;
    static constexpr float kButtonTopOffset = 62.f;
    static constexpr float kBlockerHeight = 140.f;
    static constexpr int kBlockerZOrder = 10000;
    static constexpr float kButtonZoomScale = 0.05f;

    static engine::RefPtr<TopMenu> create();
    bool init() override;
    void initBg();
    void initMenu();

    void onClick(engine::Node* node) override;
    // The blocker is shown exactly while touch is off.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const;
    void openMenu(float duration);
    void closeMenu(float duration);
    void setRightMenu(Tag tag, float duration);
    void setRightMenu(Tag tag) { setRightMenu(tag, kSwapDuration); }
    // -1 while none is shown.
    int getSelectedRightMenu() const { return m_selectedRightMenu; }
    bool isOpened() const { return m_opened; }
    // The button of that tag (shown or not); null for another tag.
    zanfir::ZFButton* getButton(Tag tag) const;
    engine::Widget* getTouchBlocker() const { return m_touchBlocker.get(); }

    virtual const OnClickListener& getOnClickListener() const { return m_onClickListener; }
    virtual void setOnClickListener(OnClickListener listener) { m_onClickListener = std::move(listener); }

private:
    engine::Vec2 buttonPosition() const;

    OnClickListener m_onClickListener;
    engine::RefPtr<engine::Widget> m_touchBlocker;
    bool m_opened = false;
    std::vector<engine::RefPtr<zanfir::ZFButton>> m_rightMenuButtons;
    int m_selectedRightMenu = -1;
};
