#include "engine/platform/Random.h"

#include <cassert>
#include <utility>

namespace engine {
namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;

} // namespace

Random::Random(std::uint64_t seedValue, std::uint64_t stream) {
    seed(seedValue, stream);
}

void Random::seed(std::uint64_t seedValue, std::uint64_t stream) {
    // The reference initialisation: the stream picks the (odd) increment, the seed the start.
    m_state = 0;
    m_increment = (stream << 1u) | 1u;
    next();
    m_state += seedValue;
    next();
}

std::uint32_t Random::next() {
    const std::uint64_t old = m_state;
    m_state = old * kMultiplier + m_increment;
    const auto shifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<std::uint32_t>(old >> 59u);
    return (shifted >> rotation) | (shifted << ((32u - rotation) & 31u));
}

int Random::nextInt(int lo, int hi) {
    assert(lo <= hi && "nextInt: empty range");
    if (lo > hi) {
        std::swap(lo, hi);
    }
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
    if (span > 0xffffffffULL) {
        return static_cast<int>(static_cast<std::int64_t>(lo) + next());
    }
    // Multiply-and-shift maps a 32-bit draw onto [0, span); draws whose low word falls below
    // 2^32 mod span are the surplus that would favour some results, so they are drawn again.
    const auto range = static_cast<std::uint32_t>(span);
    const std::uint32_t threshold = (0u - range) % range;
    for (;;) {
        const std::uint64_t product = static_cast<std::uint64_t>(next()) * range;
        if (static_cast<std::uint32_t>(product) >= threshold) {
            return static_cast<int>(static_cast<std::int64_t>(lo) +
                                    static_cast<std::int64_t>(product >> 32u));
        }
    }
}

float Random::nextFloat() {
    return static_cast<float>(next() >> 8u) * (1.0f / 16777216.0f);
}

} // namespace engine
