#include "framework/ZFMath.h"

namespace zanfir {

int ZFMath::getDigit(std::int64_t n) {
    // Negate in unsigned arithmetic so the most negative value has a magnitude too.
    std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    int digits = 0;
    while (magnitude > 0) {
        magnitude /= 10;
        ++digits;
    }
    return digits;
}

} // namespace zanfir
