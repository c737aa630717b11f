#pragma once
// Ends every singleton a test may have made, in the program's own shutdown order, so the next
// test starts from a fresh process-like world. Tests of the engine and the framework use the
// first; tests that link the game use the second, which is the application's own shutdown.

#include "engine/core/EngineSingletons.h"
#include "framework/ZFDirector.h"

namespace tuk_test {

inline void endFrameworkSingletons() {
    zanfir::ZFDirector::end();
    engine::EngineSingletons::destroyAll();
}

} // namespace tuk_test
