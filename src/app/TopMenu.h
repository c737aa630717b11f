#pragma once
// The strip at the top of the title and game screens: one right-hand button that changes with
// the context (settings, back, close or pause). Exactly one of the four is shown; a change
// slides the old one out to the right and the new one in. While the menu's touch is off a
// blocker over the strip swallows touches. Clicks go to the click listener with the button's tag.
// Its buttons are its children; the owner (CommonMenu) decides what a click does.

#include "app/SlidingMenu.h"

#include <functional>
#include <string>
#include <vector>

class TopMenu : public SlidingMenu {
public:
    enum Tag : int {
        SETTING = 100,
        BACK = 101,
        CLOSE = 102,
        PAUSE = 103,
    };
    using OnClickListener = std::function<void(Tag)>;

    static constexpr float kSwapDuration = 0.25f;
    static constexpr float kOpenX = 0.f;
    static constexpr float kClosedX = 110.f;
    static constexpr float kButtonRightMargin = 16.f;
    static constexpr float kButtonTopOffset = 62.f;
    static constexpr float kBlockerHeight = 140.f;

    TopMenu();
    static engine::RefPtr<TopMenu> create();
    // The pictures of its buttons (the warm-up decodes them before the title draws them).
    static std::vector<std::string> getPictureFiles();
    bool init() override;
    void initBg() override;
    void initMenu() override;

    void setRightMenu(Tag tag, float duration);
    void setRightMenu(Tag tag) { setRightMenu(tag, kSwapDuration); }
    // -1 while none is shown.
    int getSelectedRightMenu() const { return m_selectedRightMenu; }
    // The button of that tag (shown or not); null for another tag.
    zanfir::ZFButton* getButton(Tag tag) const { return findButton(tag); }

    virtual const OnClickListener& getOnClickListener() const { return m_onClickListener; }
    virtual void setOnClickListener(OnClickListener listener) { m_onClickListener = std::move(listener); }

protected:
    void onButtonClicked(int tag) override;

private:
    engine::Vec2 buttonPosition() const;

    OnClickListener m_onClickListener;
    int m_selectedRightMenu = -1;
};
