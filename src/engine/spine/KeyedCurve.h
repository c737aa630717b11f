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
    // Floats of one key's record: its shape, then its values, then per channel the polynomials.
    std::size_t recordFloats() const { return 1 + static_cast<std::size_t>(7 * m_channels); }

    int m_channels;
    // Searched on every evaluation; kept apart so a short curve's times share a cache line.
    std::vector<float> m_times;
    // One record per key, so an evaluation reads its key and the next from adjacent memory: the
    // shape (as a float), m_channels values, and for a Bezier key, once the next key is known,
    // per channel the curve in powers of its parameter s, x(s) normalised to the key's span
    // (x = (time - t1) / (t2 - t1)), y in the channel's units: x1, x2, x3, y1, y2, y3
    // (x = x1 s + x2 s^2 + x3 s^3, y likewise over v1).
    std::vector<float> m_records;
    // The last key's Bezier controls (cx1, cy1, cx2, cy2 per channel) until the next key arrives.
    std::vector<float> m_pendingBezier;
};

} // namespace engine
