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
    std::size_t getKeyCount() const { return m_keyCount; }
    float getLastTime() const { return m_keyCount == 0 ? 0.f : key(m_keyCount - 1)[0]; }

    // Keys are added in time order. `values` holds one number per channel; `bezier` holds
    // cx1, cy1, cx2, cy2 per channel when `shape` is Bezier (else it is ignored).
    void addKey(float time, const float* values, Shape shape, const float* bezier);

    // Writes the channels' values at `time` into `out`. False before the first key, where the
    // property keeps its setup value.
    bool evaluate(float time, float* out) const {
        std::uint32_t hint = 0;
        return evaluate(time, out, hint);
    }
    // The same, with `hint` kept by the caller between evaluations (see lastAtOrBefore).
    bool evaluate(float time, float* out, std::uint32_t& hint) const;

    // The index of the last of `count` ascending times at or before `time`, -1 before the first;
    // the times lie `stride` floats apart. `hint` holds the answer of the caller's previous call
    // on the same times (any value is safe): a playing animation's time moves on by a key at
    // most from one frame to the next, so that key and the one after it are tried before a
    // search, which would read several cache lines of a long timeline. Set to the answer.
    static int lastAtOrBefore(const float* times, std::size_t count, float time, std::uint32_t& hint,
                              std::size_t stride = 1);

private:
    // Floats of one key: its time, its shape, its values.
    std::size_t keyFloats() const { return 2 + static_cast<std::size_t>(m_channels); }
    std::size_t polynomialFloats() const { return 6 * static_cast<std::size_t>(m_channels); }
    float* key(std::size_t k) { return m_data.data() + k * keyFloats(); }
    const float* key(std::size_t k) const { return m_data.data() + k * keyFloats(); }
    float* polynomials(std::size_t k) { return m_data.data() + m_keyCount * keyFloats() + k * polynomialFloats(); }
    const float* polynomials(std::size_t k) const {
        return m_data.data() + m_keyCount * keyFloats() + k * polynomialFloats();
    }

    int m_channels;
    std::size_t m_keyCount = 0;
    // One block. First the keys, each its time, its shape (as a float) and its m_channels
    // values: a key, the next one and their times mostly share a cache line, which is all a
    // linear or stepped evaluation reads. Then per key and channel six floats, read only for
    // a Bezier key: once its next key has come, the curve in powers of its parameter s, x(s)
    // normalised to the key's span (x = (time - t1) / (t2 - t1)), y in the channel's units:
    // x1, x2, x3, y1, y2, y3 (x = x1 s + x2 s^2 + x3 s^3, y likewise over v1); until then the
    // key's controls.
    std::vector<float> m_data;
};

} // namespace engine
