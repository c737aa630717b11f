#pragma once
// The places a player's finger would aim at now: every button of the running scene that can
// take a touch (a widget shown with all its ancestors, enabled and taking touches, smaller than
// half the screen, so full-screen blockers do not count), the flying gift box, and, while the
// platform covers the game, the buttons of what covers it (the ad's close button, the consent
// dialog, the leaderboards). The monkey mixes taps on these with taps anywhere so that random
// input reaches the popups behind the buttons.
//
// Targets are plain pointers into the running tree, valid until the next frame is stepped.

#include "engine/math/Vec2.h"
#include "engine/scene/Node.h"

#include <random>
#include <vector>

namespace reliability {

class TapTargets {
public:
    // What a finger may aim at now (empty when nothing takes a touch).
    static std::vector<const engine::Node*> find();
    // A point inside `node`'s box, in design points.
    static engine::Vec2 pointIn(const engine::Node* node, std::mt19937_64& random);
};

} // namespace reliability
