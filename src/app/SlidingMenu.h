#pragma once
// The base of the menu strips that slide in over an edge of the screen (TopMenu, BottomMenu):
// their buttons by tag, a touch blocker over the strip that swallows touches while the menu's
// touch is off, and the slide between the open and the closed position. A click on a button
// reaches onButtonClicked with the button's tag; the subclass passes it on to its listener.
// Buttons and blocker are its children.

#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"
#include "framework/ZFButton.h"
#include "framework/ZFNodeListener.h"

#include <map>

class SlidingMenu : public engine::Node, public zanfir::ZFNodeListener {
public:
    static constexpr float SLIDE_IN_DURATION = 0.3f;
    static constexpr float SLIDE_OUT_DURATION = 0.3f;
    static constexpr int kBlockerZOrder = 10000;
    static constexpr float kButtonZoomScale = 0.05f;

    // Fills the visible area from the bottom-left corner, then builds the blocker (initBg) and
    // the buttons (initMenu) and turns touch on.
    bool init() override;
    virtual void initBg() = 0;
    virtual void initMenu() = 0;

    void onClick(engine::Node* node) override;
    // The blocker is shown exactly while touch is off.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const;
    // Both slide from where the other one ends, with touch off while moving; a duration of
    // zero or less puts the menu there at once. A closed menu is hidden.
    void openMenu(float duration);
    void closeMenu(float duration);
    bool isOpened() const { return m_opened; }
    engine::Widget* getTouchBlocker() const { return m_touchBlocker.get(); }

protected:
    SlidingMenu(engine::Vec2 openPosition, engine::Vec2 closedPosition);

    // A blocker as wide as the window and `height` tall, centred horizontally at height `y`.
    void addTouchBlocker(engine::Vec2 anchor, float y, float height);
    // Adds `button` as a child under `tag`, its clicks going to onClick.
    void addButton(const engine::RefPtr<zanfir::ZFButton>& button, int tag, const engine::Vec2& anchor,
                   const engine::Vec2& position);
    // Null for a tag without a button.
    zanfir::ZFButton* findButton(int tag) const;
    // In tag order.
    const std::map<int, zanfir::ZFButton*>& buttons() const { return m_buttons; }
    virtual void onButtonClicked(int tag) = 0;

private:
    void slide(bool open, float duration);

    engine::Vec2 m_openPosition;
    engine::Vec2 m_closedPosition;
    engine::RefPtr<engine::Widget> m_touchBlocker;
    bool m_opened = false;
    std::map<int, zanfir::ZFButton*> m_buttons;
};
