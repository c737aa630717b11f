/*
 * Checks KeyedCurve against slower, plainer ways to the same answer: a Bezier solved by halving,
 * std::upper_bound for the key search, and evaluation without a hint for evaluation with one. Keys
 * are added in time order, each with one value per channel and the shape of the stretch up to the
 * next key; evaluate then writes one float per channel. The hint is a key index the caller keeps
 * between calls to speed up the search, and it must not affect the result.
 */
#include "engine/spine/KeyedCurve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using engine::KeyedCurve;

// The Bezier as the editor draws it, solved by halving in double precision.
double referenceBezier(double time, double t1, double v1, double t2, double v2, const float* c) {
    auto cubic = [](double p0, double p1, double p2, double p3, double s) {
        const double r = 1.0 - s;
        return r * r * r * p0 + 3.0 * r * r * s * p1 + 3.0 * r * s * s * p2 + s * s * s * p3;
    };
    // With both control times inside the key span, time never runs backwards along the curve, so
    // the halving has one crossing to find. Controls at -0.5 and 1.5 on a span from 0 to 1 become
    // 0 and 1. The control values are not clamped, which is what allows overshoot.
    const double cx1 = std::clamp<double>(c[0], t1, t2);
    const double cx2 = std::clamp<double>(c[2], t1, t2);
    double lo = 0.0, hi = 1.0;
    // Sixty halvings narrow the interval to 2^-60, finer than a double can tell apart near 1.
    for (int i = 0; i < 60; ++i) {
        // If the curve's time at the midpoint is still short of the wanted one, the lower end
        // moves up, otherwise the upper end comes down.
        const double mid = 0.5 * (lo + hi);
        (cubic(t1, cx1, cx2, t2, mid) < time ? lo : hi) = mid;
    }
    return cubic(v1, c[1], c[3], v2, 0.5 * (lo + hi));
}

TEST(KeyedCurve, BeziersFollowTheEditorsCurve) {
    struct Case {
        const char* name;
        float t1, v1, t2, v2;
        float control[4]; // cx1, cy1, cx2, cy2
    };
    // Controls are absolute times and values, not offsets from the key: "as a line" runs from 1 to
    // 3, so its controls sit a third and two thirds along, at 1.667 and 2.333.
    const Case cases[] = {
        {"ease in and out", 0.f, 0.f, 1.f, 360.f, {0.5f, 0.f, 0.5f, 360.f}},
        {"vertical start", 2.17f, 353.3272f, 2.22f, 0.f, {2.17f, 353.3272f, 2.199f, 0.f}},
        {"vertical both ends", 5.f, -300.f, 5.05f, 300.f, {5.f, 300.f, 5.05f, -300.f}},
        {"as a line", 1.f, 10.f, 3.f, 30.f, {1.6666666f, 16.666666f, 2.3333333f, 23.333333f}},
        {"overshoot", 0.f, 0.f, 0.4f, 1.f, {0.1f, 2.5f, 0.3f, -1.5f}},
        {"controls past the span", 0.f, 0.f, 1.f, 90.f, {-0.5f, 45.f, 1.5f, 45.f}},
        {"late key, short span", 20.f, 0.f, 20.01f, 200.f, {20.009f, 0.f, 20.01f, 200.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyedCurve curve;
        curve.addKey(c.t1, &c.v1, KeyedCurve::Shape::Bezier, c.control);
        // A shape governs the stretch after its key, so the last key's shape has nothing to act on
        // and needs no controls.
        curve.addKey(c.t2, &c.v2, KeyedCurve::Shape::Linear, nullptr);
        for (int i = 0; i <= 200; ++i) {
            // 201 samples, so both ends of the span are tried as well.
            const float time = c.t1 + (c.t2 - c.t1) * static_cast<float>(i) / 200.f;
            float out = 0.f;
            ASSERT_TRUE(curve.evaluate(time, &out));
            EXPECT_NEAR(out, referenceBezier(time, c.t1, c.v1, c.t2, c.v2, c.control), 1e-3) << "at " << time;
        }
    }
}

TEST(KeyedCurve, EachChannelHasItsOwnCurveAndOtherShapesAreExact) {
    KeyedCurve curve(2);
    const float v0[2] = {0.f, 100.f}, v1[2] = {10.f, 0.f}, v2[2] = {20.f, 50.f};
    // Four floats per channel, one channel after the other, which is why the second channel's
    // reference below starts at bezier + 4.
    const float bezier[8] = {0.25f, 0.f, 0.75f, 10.f, 0.f, 0.f, 1.f, 100.f};
    curve.addKey(0.f, v0, KeyedCurve::Shape::Bezier, bezier);
    curve.addKey(1.f, v1, KeyedCurve::Shape::Stepped, nullptr);
    curve.addKey(2.f, v2, KeyedCurve::Shape::Linear, nullptr);
    float out[2] = {};
    // A curve without keys has no value to give and says so.
    EXPECT_FALSE(KeyedCurve(2).evaluate(0.f, out));
    ASSERT_TRUE(curve.evaluate(0.3f, out));
    EXPECT_NEAR(out[0], referenceBezier(0.3, 0.0, 0.0, 1.0, 10.0, bezier), 1e-3);
    EXPECT_NEAR(out[1], referenceBezier(0.3, 0.0, 100.0, 1.0, 0.0, bezier + 4), 1e-3);
    ASSERT_TRUE(curve.evaluate(1.5f, out)); // stepped: holds the key
    EXPECT_EQ(out[0], 10.f);
    EXPECT_EQ(out[1], 0.f);
    ASSERT_TRUE(curve.evaluate(9.f, out)); // past the last key
    EXPECT_EQ(out[0], 20.f);
    EXPECT_EQ(out[1], 50.f);
}

TEST(KeyedCurve, AKeyHintNeverChangesTheKeyFound) {
    // Against the plain search, from every hint a caller could hold (stale, past the end, the
    // answer before the first key), on times with repeats, one key and none.
    const std::vector<std::vector<float>> timeLists = {
        {}, {1.f}, {0.f, 0.5f, 1.f, 2.f}, {0.f, 1.f, 1.f, 1.f, 3.f}, {0.f, 0.f, 2.f, 2.f}};
    // NaN compares false with every time, so upper_bound runs to the end and the last key is
    // expected, or -1 for an empty list.
    const float queries[] = {-1.f, 0.f, 0.25f, 0.5f, 1.f, 1.5f, 2.f, 2.5f, 3.f, 9.f, std::nanf("")};
    for (const auto& times : timeLists) {
        const auto n = static_cast<std::uint32_t>(times.size());
        std::vector<std::uint32_t> hints;
        for (std::uint32_t h = 0; h <= n + 2; ++h) {
            hints.push_back(h);
        }
        hints.push_back(std::numeric_limits<std::uint32_t>::max());
        for (const float time : queries) {
            // The last key at or before the time, or -1 if there is none. Among equal times the
            // last one wins: 0, 1, 1, 1, 3 at time 1 gives index 3.
            const int expected =
                static_cast<int>(std::upper_bound(times.begin(), times.end(), time) - times.begin()) - 1;
            for (const std::uint32_t start : hints) {
                // The search writes to its hint, so each start value is copied first.
                std::uint32_t hint = start;
                EXPECT_EQ(KeyedCurve::lastAtOrBefore(times.data(), times.size(), time, hint), expected)
                    << times.size() << " times, at " << time << ", hint " << start;
                // A found key is left in the hint for the next call. If none is found, the hint's
                // value is not checked.
                if (expected >= 0) {
                    EXPECT_EQ(hint, static_cast<std::uint32_t>(expected));
                }
            }
        }
    }
}

TEST(KeyedCurve, AKeptHintGivesTheSameValuesAsNone) {
    // A looping animation's time: forward a frame at a time, across keys, back to the start.
    KeyedCurve curve(2);
    const float bezier[8] = {0.2f, 0.f, 0.6f, 5.f, 0.1f, 3.f, 0.9f, -2.f};
    for (int k = 0; k < 12; ++k) {
        const float values[2] = {static_cast<float>(k * k % 7), static_cast<float>(10 - k)};
        const auto shape = k % 3 == 0 ? KeyedCurve::Shape::Bezier
                                      : (k % 3 == 1 ? KeyedCurve::Shape::Linear : KeyedCurve::Shape::Stepped);
        // Control times are absolute, so the pattern is shifted by k to fall between key k and key
        // k + 1.
        const float control[8] = {bezier[0] + k, bezier[1], bezier[2] + k, bezier[3],
                                  bezier[4] + k, bezier[5], bezier[6] + k, bezier[7]};
        curve.addKey(static_cast<float>(k), values, shape, control);
    }
    // Declared outside the loop so that each frame starts from what the last one left behind.
    std::uint32_t hint = 0;
    for (int frame = 0; frame < 3 * 60 * 13; ++frame) {
        // Three loops of 13 s at 60 frames a second. Time runs from -0.5 to just under 12.5 while
        // the keys span 0 to 11, so each loop starts before the first key, ends past the last one,
        // and jumps back with a hint that is far off.
        const float time = std::fmod(static_cast<float>(frame) / 60.f, 13.f) - 0.5f;
        // Both buffers start with the same odd value, so an output written by only one of the two
        // calls shows up as a difference.
        float hinted[2] = {-7.f, -7.f}, plain[2] = {-7.f, -7.f};
        ASSERT_EQ(curve.evaluate(time, hinted, hint), curve.evaluate(time, plain)) << "at " << time;
        ASSERT_EQ(hinted[0], plain[0]) << "at " << time;
        ASSERT_EQ(hinted[1], plain[1]) << "at " << time;
    }
}

} // namespace
