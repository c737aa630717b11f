#include "engine/spine/KeyedCurve.h"

#include <algorithm>
#include <cassert>

namespace engine {
namespace {

float cubic(float p0, float p1, float p2, float p3, float s) {
    const float r = 1.f - s;
    return r * r * r * p0 + 3.f * r * r * s * p1 + 3.f * r * s * s * p2 + s * s * s * p3;
}

// The value at `time` of the Bezier from (t1, v1) to (t2, v2) with controls (cx1, cy1), (cx2, cy2).
// With the controls' x inside [t1, t2] (clamped here, as the editor keeps them) x(s) does not
// decrease, so halving the parameter interval finds the point where x = time.
float solveBezier(float time, float t1, float v1, float t2, float v2, const float* control) {
    const float cx1 = std::clamp(control[0], t1, t2);
    const float cx2 = std::clamp(control[2], t1, t2);
    float lo = 0.f, hi = 1.f;
    for (int i = 0; i < 30; ++i) {
        const float mid = 0.5f * (lo + hi);
        if (cubic(t1, cx1, cx2, t2, mid) < time) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return cubic(v1, control[1], control[3], v2, 0.5f * (lo + hi));
}

} // namespace

void KeyedCurve::addKey(float time, const float* values, Shape shape, const float* bezier) {
    m_times.push_back(time);
    m_values.insert(m_values.end(), values, values + m_channels);
    assert(shape != Shape::Bezier || bezier);
    m_shapes.push_back(shape == Shape::Bezier && !bezier ? Shape::Linear : shape);
    if (shape == Shape::Bezier && bezier) {
        m_bezier.insert(m_bezier.end(), bezier, bezier + 4 * m_channels);
    } else {
        m_bezier.insert(m_bezier.end(), static_cast<std::size_t>(4 * m_channels), 0.f);
    }
}

bool KeyedCurve::evaluate(float time, float* out) const {
    if (m_times.empty() || time < m_times.front()) {
        return false;
    }
    // The last key at or before `time`; the next one is then strictly later.
    const auto next = std::upper_bound(m_times.begin(), m_times.end(), time);
    const auto key = static_cast<std::size_t>(next - m_times.begin()) - 1;
    const float* from = &m_values[key * m_channels];
    if (next == m_times.end() || m_shapes[key] == Shape::Stepped || time == m_times[key]) {
        std::copy(from, from + m_channels, out);
        return true;
    }
    const float t1 = m_times[key], t2 = m_times[key + 1];
    const float* to = &m_values[(key + 1) * m_channels];
    if (m_shapes[key] == Shape::Linear) {
        const float f = (time - t1) / (t2 - t1);
        for (int c = 0; c < m_channels; ++c) {
            out[c] = from[c] + (to[c] - from[c]) * f;
        }
        return true;
    }
    const float* control = &m_bezier[key * 4 * m_channels];
    for (int c = 0; c < m_channels; ++c) {
        out[c] = solveBezier(time, t1, from[c], t2, to[c], control + 4 * c);
    }
    return true;
}

} // namespace engine
