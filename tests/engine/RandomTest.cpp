/*
 * Pins down the random generator that seeded runs depend on, from raw 32-bit draws to ranges,
 * floats and the shared instance. Seeds are fixed throughout, so even the statistical checks give
 * the same result on every run and cannot fail by chance.
 */
#include "engine/platform/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

using engine::Random;

TEST(Random, MatchesThePcg32ReferenceOutput) {
    // Published output of the reference PCG32 seeded with (42, 54).
    Random random(42, 54);
    const std::uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
    for (std::uint32_t value : expected) {
        EXPECT_EQ(random.next(), value);
    }
}

TEST(Random, SeedFixesTheSequence) {
    Random a(7), b(7), otherSeed(8), otherStream(7, 1);
    std::vector<std::uint32_t> first;
    for (int i = 0; i < 16; ++i) {
        first.push_back(a.next());
        EXPECT_EQ(first.back(), b.next());
    }
    EXPECT_NE(otherSeed.next(), first[0]);
    EXPECT_NE(otherStream.next(), first[0]);
    // Seeding again must reset the whole state, including the stream, after the 16 draws already
    // taken.
    a.seed(7);
    for (std::uint32_t value : first) {
        EXPECT_EQ(a.next(), value);
    }
}

TEST(Random, RangesAreInclusiveAndStableAcrossPlatforms) {
    // Pinned results: a change here changes every seeded run of the game.
    Random random(2024);
    std::vector<int> draws;
    for (int i = 0; i < 12; ++i) {
        draws.push_back(random.nextInt(1, 100));
    }
    EXPECT_EQ(draws, (std::vector<int>{76, 42, 50, 25, 52, 33, 66, 7, 8, 95, 61, 93}));

    const struct {
        int lo, hi;
    } ranges[] = {{5, 5}, {0, 1}, {-2, 2}, {2, 4}, {INT_MIN, INT_MIN + 2}, {INT_MAX - 1, INT_MAX}};
    for (const auto& r : ranges) {
        // One counter per value of the range, with value - lo as its index. The subtraction is
        // done in long long so that a wide range cannot overflow int.
        std::vector<int> seen(static_cast<std::size_t>(static_cast<long long>(r.hi) - r.lo + 1), 0);
        for (int i = 0; i < 300; ++i) {
            const int value = random.nextInt(r.lo, r.hi);
            ASSERT_GE(value, r.lo);
            ASSERT_LE(value, r.hi);
            ++seen[static_cast<std::size_t>(static_cast<long long>(value) - r.lo)];
        }
        for (int count : seen) {
            EXPECT_GT(count, 0) << "[" << r.lo << ", " << r.hi << "] misses a value";
        }
    }
    // The full int range has 2^32 values, a span that wraps to 0 in 32 bits, so it needs its own
    // handling in nextInt.
    bool negative = false, positive = false;
    for (int i = 0; i < 64; ++i) {
        const int value = random.nextInt(INT_MIN, INT_MAX);
        negative = negative || value < 0;
        positive = positive || value > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(Random, LargeRangesHaveNoModuloBias) {
    // Over 3 * 2^30 values, "draw % span" would give the lowest third half of all results.
    Random random(99);
    const int lo = INT_MIN;
    const int hi = (1 << 30) - 1;
    int low = 0;
    const int n = 30000;
    for (int i = 0; i < n; ++i) {
        // Counts results in the lowest 2^30 values, a third of the range. With a plain remainder
        // the last quarter of the 2^32 draws would land there too, making it 2 of 4. The tolerance
        // of 0.02 is several times the spread expected from 30000 draws.
        low += random.nextInt(lo, hi) < INT_MIN + (1 << 30);
    }
    EXPECT_NEAR(static_cast<double>(low) / n, 1.0 / 3.0, 0.02);
}

TEST(Random, FloatsStayBelowOne) {
    Random random(5);
    double sum = 0;
    for (int i = 0; i < 10000; ++i) {
        const float value = random.nextFloat();
        ASSERT_GE(value, 0.0f);
        // Worth checking because the largest 32-bit draws round up to 2^32 as floats, so a simple
        // division would return 1.
        ASSERT_LT(value, 1.0f);
        sum += value;
    }
    EXPECT_NEAR(sum / 10000, 0.5, 0.02);
}

TEST(Random, SharedInstanceIsSeedable) {
    Random::getInstance()->seed(42, 54);
    EXPECT_EQ(Random::getInstance()->next(), 0xa15c02b7u);
    // Dropping the instance also drops its seed: the next one behaves like a default-constructed
    // Random. The second call keeps this test's state from later tests.
    Random::destroyInstance();
    EXPECT_EQ(Random::getInstance()->next(), Random().next());
    Random::destroyInstance();
}
