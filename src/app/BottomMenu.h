#pragma once
// The strip at the bottom of the title screen and of the game-over screen: START in the middle,
// RANKING (or, in its place, RANKING_WORLD) on the left and SHOP on the right. Pad-shaped
// screens take the pictures from images/game/ipad/. While the menu's touch is off a blocker
// over the strip swallows touches. Clicks go to the click listener with the button's tag.
// Its buttons are its children; the owner (CommonMenu) decides what a click does.

#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"
#include "framework/ZFButton.h"
#include "framework/ZFNodeListener.h"

#include <functional>
#include <map>

class BottomMenu : public engine::Node, public zanfir::ZFNodeListener {
public:
    enum Tag : int {
        START = 100,
        RANKING = 101,
        RANKING_WORLD = 102,
        SHOP = 103,
    };
    using OnClickListener = std::function<void(Tag)>;

    static constexpr float SLIDE_IN_DURATION = 0.3f;
    static constexpr float SLIDE_OUT_DURATION = 0.3f;
    static constexpr float kOpenY = 0.f;
    static constexpr float kClosedY = -180.f;
    static constexpr float kButtonY = 100.f;
    static constexpr float kSideMargin = 12.f;
    static constexpr float kBlockerHeight = 200.f;
    static constexpr int kBlockerZOrder = 10000;
    static constexpr float kButtonZoomScale = 0.05f;

    static engine::RefPtr<BottomMenu> create();
    bool init() override;
    void initBg();
    void initMenu();

    void onClick(engine::Node* node) override;
    // The blocker is shown exactly while touch is off.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const;
    void openMenu(float duration);
    void closeMenu(float duration);
    // RANKING shows the local ranking button; any other tag the world ranking button.
    void setRankingButton(Tag tag);
    bool isOpened() const { return m_opened; }
    // Null for a tag without a button (or a picture that could not be read).
    zanfir::ZFButton* getButton(Tag tag) const;
    engine::Widget* getTouchBlocker() const { return m_touchBlocker.get(); }

    virtual const OnClickListener& getOnClickListener() const { return m_onClickListener; }
    virtual void setOnClickListener(OnClickListener listener) { m_onClickListener = std::move(listener); }

    // "images/game/<name>", or the pad picture under "images/game/ipad/" on pad-shaped screens.
    static std::string picturePath(const std::string& name);

private:
    void addButton(Tag tag, const std::string& picture, const engine::Vec2& anchor,
                   const engine::Vec2& position);

    OnClickListener m_onClickListener;
    engine::RefPtr<engine::Widget> m_touchBlocker;
    bool m_opened = false;
    std::map<Tag, zanfir::ZFButton*> m_buttons;
};
