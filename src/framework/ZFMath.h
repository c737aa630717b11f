#pragma once
// Number helpers of the framework.

#include <cstdint>

namespace zanfir {

class ZFMath {
public:
    // The number of decimal digits of |n|; 0 for 0.
    static int getDigit(std::int64_t n);
};

} // namespace zanfir
