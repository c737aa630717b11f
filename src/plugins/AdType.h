#pragma once
// The kinds of ad the ads facade knows; the numbers are fixed.

namespace zanfir {

enum class AdType : int {
    BANNER = 1,
    INTERSTITIAL = 2,
    REWARDED_VIDEO = 3,
};

} // namespace zanfir
