#pragma once
// The game's application object: what the engine calls at launch, on going to the background
// and on coming back, and the one place that ends every singleton in a fixed order.

#include "engine/core/ApplicationDelegate.h"

class AppDelegate {
public:
    // Shutdown, in this order: the director (the scenes end while every manager their nodes talk
    // to still exists), the game's singletons, the framework's (ZFDirector::end), then the
    // engine's (keeping the engine's caches when asked: EngineSingletons::destroyAll). Safe to
    // call when some were never made; any may be made again afterwards.
    static void destroySingletons(bool keepEngineCaches = false);
};
