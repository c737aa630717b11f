/*
 * Feeds frame times in seconds to the stepper and counts the fixed steps it returns; time too
 * short for a step carries over to later calls.
 */
#include "engine/core/FixedStepper.h"

#include <gtest/gtest.h>

namespace {

struct DisplayCase {
    double hz;
    int frames;
    int expectedSteps;
};

// Game time follows real time whatever the display rate.
TEST(FixedStepper, SameGameSpeedOnEveryDisplayRate) {
    const DisplayCase cases[] = {{60.0, 600, 600}, {120.0, 1200, 600}, {144.0, 1440, 600}, {30.0, 300, 600}};
    for (const auto& c : cases) {
        engine::FixedStepper stepper;
        int steps = 0;
        for (int i = 0; i < c.frames; ++i) {
            steps += stepper.advance(1.0 / c.hz);
        }
        // Summed fractions of a second can leave the last step just short of due, hence the
        // tolerance.
        EXPECT_NEAR(steps, c.expectedSteps, 1) << c.hz << " Hz";
    }
}

TEST(FixedStepper, SteadySixtyHertzWithJitterStepsOncePerFrame) {
    engine::FixedStepper stepper;
    for (int i = 0; i < 600; ++i) {
        const double jitter = (i % 2 ? 0.0002 : -0.0002);
        EXPECT_EQ(stepper.advance(1.0 / 60.0 + jitter), 1) << "frame " << i;
    }
}

TEST(FixedStepper, LongStallCatchesUpAtMostTheCap) {
    engine::FixedStepper stepper(1.0 / 60.0, 0.25);
    // The 0.25 s cap holds 15 steps of 1/60 s; the remaining 4.75 s are dropped, not owed to later
    // frames.
    EXPECT_EQ(stepper.advance(5.0), 15);
    EXPECT_EQ(stepper.advance(1.0 / 60.0), 1);
    EXPECT_EQ(stepper.advance(-1.0), 0);
}

} // namespace
