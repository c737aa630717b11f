#pragma once
// The player as the game sees them between runs: at start-up the game goes ad-free (no banner,
// no interstitials; rewarded videos stay), and after a good run the player may be asked for a
// store review, at most as often as the review timing allows.
//
// How the prompt reaches the screen is handed in from above at launch (ReviewPrompt::install):
// the scene a delayed prompt waits on, and what opens the review popup. Without them no prompt
// is offered.
//
// A lazily created singleton. Main thread only.

#include "engine/base/Ref.h"
#include "engine/base/Singleton.h"

#include <functional>

namespace engine {
class Node;
}

class User : public engine::Ref, public engine::Singleton<User> {
    friend class engine::Singleton<User>;

public:
    using SceneProvider = std::function<engine::Node*()>;
    using PopupOpener = std::function<void()>;

    static constexpr const char* kReviewEvent = "review_popup";

    // Puts the game in its ad-free state.
    bool init();
    void setReviewPresenter(SceneProvider scene, PopupOpener open);
    // When the review timing allows a prompt: opens the review popup, at once for a delay of 0,
    // otherwise after `delay` seconds on the current scene with screen touches locked meanwhile,
    // and returns true. False (nothing happens) otherwise.
    bool checkReview(float delay);

    User(const User&) = delete;
    User& operator=(const User&) = delete;

private:
    User() = default;
    ~User() override = default;

    void showReview();

    SceneProvider m_scene;
    PopupOpener m_openPopup;
};
