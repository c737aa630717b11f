#include "engine/spine/KeyedCurve.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {
namespace {

constexpr int kPolynomialFloats = 6;
// A colour has four channels; nothing keyed has more.
constexpr int kMaxChannels = 4;
// Solving stops once x is this close to the time (in parts of the key's span).
constexpr float kSolveTolerance = 2e-7f;
constexpr int kMaxSolveSteps = 24;

// The parameter s in [0, 1] where x(s) = u. With the controls' x inside the key's span (clamped
// when the polynomial is made, as the editor keeps them) x(s) does not decrease, so the root is
// bracketed: Newton steps from s = u, halving the bracket whenever a step would leave it.
float solveForParameter(const float* p, float u) {
    float lo = 0.f, hi = 1.f, s = u;
    for (int i = 0; i < kMaxSolveSteps; ++i) {
        const float x = ((p[2] * s + p[1]) * s + p[0]) * s - u;
        if (std::abs(x) <= kSolveTolerance) {
            break;
        }
        (x < 0.f ? lo : hi) = s;
        const float slope = (3.f * p[2] * s + 2.f * p[1]) * s + p[0];
        const float next = slope > 0.f ? s - x / slope : lo;
        s = next > lo && next < hi ? next : 0.5f * (lo + hi);
    }
    return s;
}

} // namespace

void KeyedCurve::addKey(float time, const float* values, Shape shape, const float* bezier) {
    assert(m_channels >= 1 && m_channels <= kMaxChannels);
    // The key before this one now has its span: a Bezier there turns its controls into its
    // polynomials.
    if (m_keyCount > 0 && static_cast<Shape>(key(m_keyCount - 1)[1]) == Shape::Bezier) {
        const float* previous = key(m_keyCount - 1);
        float* polys = polynomials(m_keyCount - 1);
        float controls[4 * kMaxChannels];
        std::copy(polys, polys + 4 * m_channels, controls);
        const float t1 = previous[0];
        const float span = time - t1;
        for (int c = 0; c < m_channels; ++c) {
            const float* control = &controls[c * 4];
            float* poly = polys + c * kPolynomialFloats;
            const float x1 = span > 0.f ? (std::clamp(control[0], t1, time) - t1) / span : 1.f / 3.f;
            const float x2 = span > 0.f ? (std::clamp(control[2], t1, time) - t1) / span : 2.f / 3.f;
            const float v1 = previous[2 + c];
            const float v2 = values[c];
            poly[0] = 3.f * x1;
            poly[1] = 3.f * (x2 - 2.f * x1);
            poly[2] = 1.f + 3.f * (x1 - x2);
            poly[3] = 3.f * (control[1] - v1);
            poly[4] = 3.f * (v1 - 2.f * control[1] + control[3]);
            poly[5] = v2 - v1 + 3.f * (control[1] - control[3]);
        }
    }
    assert(shape != Shape::Bezier || bezier);
    const Shape kept = shape == Shape::Bezier && !bezier ? Shape::Linear : shape;
    const std::size_t stride = keyFloats();
    const auto at = static_cast<std::ptrdiff_t>(m_keyCount * stride);
    m_data.insert(m_data.begin() + at, stride, 0.f);
    float* added = m_data.data() + at;
    added[0] = time;
    added[1] = static_cast<float>(static_cast<int>(kept));
    std::copy(values, values + m_channels, added + 2);
    ++m_keyCount;
    m_data.resize(m_data.size() + polynomialFloats(), 0.f);
    if (kept == Shape::Bezier) {
        std::copy(bezier, bezier + 4 * m_channels, polynomials(m_keyCount - 1));
    }
}

int KeyedCurve::lastAtOrBefore(const float* times, std::size_t count, float time, std::uint32_t& hint,
                               std::size_t stride) {
    const auto timeOf = [&](std::size_t i) { return times[i * stride]; };
    // Key i is the answer when its time is not after `time` and the next one's is.
    const auto answers = [&](std::size_t i) {
        return i < count && !(time < timeOf(i)) && (i + 1 == count || time < timeOf(i + 1));
    };
    std::size_t k = hint;
    if (!answers(k) && !answers(++k)) {
        // The first time after `time` (as std::upper_bound finds it), less one.
        std::size_t first = 0, n = count;
        while (n > 0) {
            const std::size_t half = n / 2;
            if (time < timeOf(first + half)) {
                n = half;
            } else {
                first += half + 1;
                n -= half + 1;
            }
        }
        k = first - 1;
    }
    hint = static_cast<std::uint32_t>(k);
    return static_cast<int>(k);
}

bool KeyedCurve::evaluate(float time, float* out, std::uint32_t& hint) const {
    // The last key at or before `time`; the next one is then strictly later. None before the
    // first key (asked through the hint, which mostly spares reading the first key's line).
    const int found = m_keyCount == 0 ? -1 : lastAtOrBefore(m_data.data(), m_keyCount, time, hint, keyFloats());
    if (found < 0) {
        return false;
    }
    const auto k = static_cast<std::size_t>(found);
    const float* at = key(k);
    const auto shape = static_cast<Shape>(static_cast<int>(at[1]));
    const float* from = at + 2;
    if (k + 1 == m_keyCount || shape == Shape::Stepped || time == at[0]) {
        std::copy(from, from + m_channels, out);
        return true;
    }
    const float t1 = at[0], t2 = at[keyFloats()];
    const float* to = at + keyFloats() + 2;
    if (shape == Shape::Linear) {
        const float f = (time - t1) / (t2 - t1);
        for (int c = 0; c < m_channels; ++c) {
            out[c] = from[c] + (to[c] - from[c]) * f;
        }
        return true;
    }
    const float u = (time - t1) / (t2 - t1);
    const float* poly = polynomials(k);
    for (int c = 0; c < m_channels; ++c, poly += kPolynomialFloats) {
        const float s = solveForParameter(poly, u);
        out[c] = from[c] + ((poly[5] * s + poly[4]) * s + poly[3]) * s;
    }
    return true;
}

} // namespace engine
