#pragma once
// The phase of a press as the framework's buttons report it to their touch listeners.

namespace zanfir {

enum class ZFTouchEventType : int {
    BEGAN = 0,
    MOVED = 1,
    ENDED = 2,    // released inside
    CANCELED = 3, // released outside or taken away
};

} // namespace zanfir
