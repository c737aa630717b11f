/*
 * Steps a new Director once, expects one counted frame, then destroys it.
 */
#include "engine/core/Director.h"

#include <gtest/gtest.h>

TEST(Smoke, DirectorSteps) {
    auto* d = engine::Director::getInstance();
    d->stepFrame();
    EXPECT_EQ(d->getFrameCount(), 1u);
    engine::Director::destroyInstance();
}
