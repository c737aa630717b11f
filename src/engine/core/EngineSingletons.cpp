/*
 * Ends the engine's shared objects in one fixed sequence, with the caches as the only optional
 * part.
 */
#include "engine/core/EngineSingletons.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JavaCalls.h"
#include "engine/platform/Random.h"
#include "engine/platform/Settings.h"
#include "engine/render/FontCache.h"
#include "engine/render/TextureCache.h"
#include "engine/spine/SkeletonCache.h"

namespace engine {

void EngineSingletons::destroyAll(bool keepCaches) {
    Director::destroyInstance();
    AudioEngine::destroyInstance();
    if (!keepCaches) {
        TextureCache::destroyInstance();
        SkeletonCache::destroyInstance();
        FontCache::destroyInstance();
    }
    Settings::destroyInstance();
    Random::destroyInstance();
    // The Java registry and the device are reset in place rather than destroyed; the files go
    // last, after the caches and settings above.
    JavaCalls::clear();
    Device::setBackend(nullptr);
    FileUtils::destroyInstance();
}

} // namespace engine
