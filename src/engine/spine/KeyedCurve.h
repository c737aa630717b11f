#pragma once
// The keys of one animated property with one or more channels (1 for a rotation, 2 for a
// translation or scale, 4 for a colour) and how each key moves on to the next: linearly, in a
// step, or along a cubic Bezier whose control points are given in the key's own units (time on
// x, the channel's value on y), as skeleton files store them. A Bezier is evaluated the way the
// editor draws it: the curve is solved for x = time, and y at that point is the value. Each
// Bezier's polynomial is worked out once, when the key after it arrives, so that evaluating is
// a few Newton steps on a cubic (bracketed, falling back to halving) rather than a search.

#include <cstdint>
#include <vector>

namespace engine {

class KeyedCurve {
public:
    enum class Shape : std::uint8_t { Linear, Stepped, Bezier };

    explicit KeyedCurve(int channels = 1) : m_channels(channels) {}

    int getChannelCount() const { return m_channels; }
    std::size_t getKeyCount() const { return m_times.size(); }
    float getLastTime() const { return m_times.empty() ? 0.f : m_times.back(); }

    // Keys are added in time order. `values` holds one number per channel; `bezier` holds
    // cx1, cy1, cx2, cy2 per channel when `shape` is Bezier (else it is ignored).
    void addKey(float time, const float* values, Shape shape, const float* bezier);

    // Writes the channels' values at `time` into `out`. False before the first key, where the
    // property keeps its setup value.
    bool evaluate(float time, float* out) const;

private:
    int m_channels;
    std::vector<float> m_times;
    std::vector<float> m_values; // m_channels per key
    std::vector<Shape> m_shapes;
    std::vector<float> m_bezier; // 4 * m_channels per key, only read for Bezier keys
    // Per Bezier key and channel, once the next key is known: the curve in powers of its
    // parameter s, x(s) normalised to the key's span (x = (time - t1) / (t2 - t1)), y in the
    // channel's units: x1, x2, x3, y1, y2, y3 (x = x1 s + x2 s^2 + x3 s^3, y likewise over v1).
    std::vector<float> m_polynomials;
};

} // namespace engine
