#pragma once
// What popups need of the common menu of the scene they are shown on: whether its top menu is
// visible, which right-hand button it shows, switching that button, and pressing it as a tap
// would. A scene with a common menu implements this (forwarding to its menu); a scene without
// one does not, and popups then leave the menu alone and ignore the back key.

namespace engine {
class Node;
}

class TopMenuSwitch {
public:
    // The values of the top menu's right-hand button tags.
    static constexpr int kSetting = 100;
    static constexpr int kBack = 101;
    static constexpr int kClose = 102;
    static constexpr int kPause = 103;
    static constexpr int kNone = -1;
    static constexpr float kSwapDuration = 0.25f;

    // The switch of the scene `node` is in, else of the scene manager's current scene; null
    // when that scene has no common menu.
    static TopMenuSwitch* find(const engine::Node* node);

    virtual ~TopMenuSwitch() = default;

    virtual bool isTopMenuVisible() const = 0;
    // kNone while no button is shown.
    virtual int getSelectedRightMenu() const = 0;
    // Slides the old button out and the new one in over `duration` (at once for 0 or less).
    virtual void setRightMenu(int tag, float duration) = 0;
    // The menu's own handling of a tap on that button.
    virtual void performClickTopMenu(int tag) = 0;
};
