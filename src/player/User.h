#pragma once
// The player as the game sees them between runs: at start-up the game goes ad-free (no banner,
// no interstitials; rewarded videos stay), and after a good run the player may be asked for a
// store review, at most as often as the review timing allows. Pressing the prompt's go button
// opens the store page and means the player is never asked again.
//
// A lazily created singleton. Main thread only.

#include "engine/base/Ref.h"
#include "engine/base/Singleton.h"

class User : public engine::Ref, public engine::Singleton<User> {
    friend class engine::Singleton<User>;

public:
    static constexpr int kReviewZOrder = 1010;

    // Puts the game in its ad-free state.
    bool init();
    // When the review timing allows a prompt: opens the review popup on the running scene, at
    // once for a delay of 0, otherwise after `delay` seconds with screen touches locked
    // meanwhile, and returns true. False (nothing happens) otherwise.
    bool checkReview(float delay);

    User(const User&) = delete;
    User& operator=(const User&) = delete;

private:
    User() = default;
    ~User() override = default;

    void showReview();
};
