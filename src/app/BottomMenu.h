#pragma once
// The strip at the bottom of the title screen and of the game-over screen: START in the middle,
// RANKING (or, in its place, RANKING_WORLD) on the left and SHOP on the right. Pad-shaped
// screens take the pictures from images/game/ipad/. While the menu's touch is off a blocker
// over the strip swallows touches. Clicks go to the click listener with the button's tag.
// Its buttons are its children; the owner (CommonMenu) decides what a click does.

#include "app/SlidingMenu.h"

#include <functional>
#include <string>
#include <vector>

class BottomMenu : public SlidingMenu {
public:
    enum Tag : int {
        START = 100,
        RANKING = 101,
        RANKING_WORLD = 102,
        SHOP = 103,
    };
    using OnClickListener = std::function<void(Tag)>;

    static constexpr float kOpenY = 0.f;
    static constexpr float kClosedY = -180.f;
    static constexpr float kButtonY = 100.f;
    static constexpr float kSideMargin = 12.f;
    static constexpr float kBlockerHeight = 200.f;

    BottomMenu();
    static engine::RefPtr<BottomMenu> create();
    // The pictures of its buttons on this screen's shape (the warm-up decodes them before the
    // title draws them).
    static std::vector<std::string> getPictureFiles();
    bool init() override;
    void initBg() override;
    void initMenu() override;

    // RANKING shows the local ranking button; any other tag the world ranking button.
    void setRankingButton(Tag tag);
    // Null for a tag without a button (or a picture that could not be read).
    zanfir::ZFButton* getButton(Tag tag) const { return findButton(tag); }

    virtual const OnClickListener& getOnClickListener() const { return m_onClickListener; }
    virtual void setOnClickListener(OnClickListener listener) { m_onClickListener = std::move(listener); }

    // "images/game/<name>", or the pad picture under "images/game/ipad/" on pad-shaped screens.
    static std::string picturePath(const std::string& name);

protected:
    void onButtonClicked(int tag) override;

private:
    void addPictureButton(Tag tag, const std::string& picture, const engine::Vec2& anchor,
                          const engine::Vec2& position);

    OnClickListener m_onClickListener;
};
