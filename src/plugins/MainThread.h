#pragma once
// The one way plugin code that runs on another thread (the app's Java side calling back) reaches
// the main thread: the closure is queued on the engine scheduler's cross-thread queue and runs at
// the start of the next frame, in the order of posting. Callable from any thread. Without a
// director (start-up not done, or shutdown under way) there is no main loop to run it: it is
// dropped and false returned. Whoever calls back from another thread stops doing so before the
// director is destroyed.

#include <functional>

namespace zanfir {

bool postToMainThread(std::function<void()> fn);

} // namespace zanfir
