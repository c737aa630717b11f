/*
 * Checks the boost amount derived from a best score against a table of boundary scores.
 */
#include "player/GiftManager.h"

#include <gtest/gtest.h>

TEST(GiftManagerTest, BoostIsFiftyTwoPercentOfTheBestInTensBetweenTwoHundredAndOneThousand) {
    // 52 percent of 1923 is 999.96, cut to 990; 1924 gives 1000.48 and so 1000. A best of 0 is
    // raised to 200.
    const struct {
        int best;
        int boost;
    } cases[] = {{0, 200},    {99, 200},   {399, 200},   {400, 200},
                 {1000, 520}, {1923, 990}, {1924, 1000}, {3000, 1000}};
    for (const auto& c : cases) {
        EXPECT_EQ(GiftManager::boostAmountFor(c.best), c.boost) << c.best;
    }
}
