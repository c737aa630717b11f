#pragma once
// The one random generator that everything random in the game draws from, so that a seed fixes
// a whole run. It is a PCG32 (64-bit state, XSH-RR output) written out here, so the same seed
// gives the same numbers on every platform and standard library; ranges are drawn without modulo
// bias. The application seeds the shared instance at launch; until then it starts from a fixed
// seed. Main thread only.

#include "engine/base/Singleton.h"

#include <cstdint>

namespace engine {

class Random : public engine::Singleton<Random> {
    friend class engine::Singleton<Random>;

public:
    static constexpr std::uint64_t kDefaultSeed = 0x853c49e6748fea9bULL;
    static constexpr std::uint64_t kDefaultStream = 0xda3e39cb94b95bdbULL;

    explicit Random(std::uint64_t seed = kDefaultSeed, std::uint64_t stream = kDefaultStream);

    // Restarts the sequence; generators with the same seed and stream give the same numbers.
    void seed(std::uint64_t seed, std::uint64_t stream = kDefaultStream);

    // A uniform 32-bit number.
    std::uint32_t next();
    // A uniform integer in [lo, hi], both included. lo > hi is a programming error (the two
    // are swapped in release builds).
    int nextInt(int lo, int hi);
    // A uniform float in [0, 1), in steps of 2^-24.
    float nextFloat();

private:
    std::uint64_t m_state = 0;
    std::uint64_t m_increment = 0;
};

} // namespace engine
