#pragma once
// A row of buttons on the developer test scene that open the small popups as the game does:
// the exit riddle (its quit button ends the program), the review prompt (its go button closes
// it), the credits and the loading bar (shown for two seconds after its 0.1 s delay).

#include "engine/scene/Node.h"

class DevPopupPanel : public engine::Node {
public:
    static constexpr float kLoadingShownFor = 2.f;
    static constexpr float kLoadingUIDelay = 0.1f;

    static engine::RefPtr<DevPopupPanel> create();
    bool init() override;

    // Each opens its popup on the running scene.
    static void openExitAlert();
    static void openReview();
    static void openCredits();
    static void openLoadingBar();
};
