#pragma once
// The screen side of the review prompt: the review popup on the running scene, whose go button
// records that the player went on to write a review (never asked again), opens the store page of
// the game configuration and closes the popup. install() hands this and the running scene to the
// user record, which decides when to ask (User::checkReview).

class ReviewPrompt {
public:
    static constexpr int kZOrder = 1010;

    // Called once at launch, after the user record is made.
    static void install();
    // Nothing without a running scene.
    static void open();
};
