#pragma once
// The engine's process-wide objects, ended in one order at shutdown: the director (its scenes
// end first, so their nodes leave whatever they listen to), then the audio engine, the caches,
// the stored settings, the random generator and the files, and the registries of the Java side
// and the device. Each may be made again afterwards (tests start a fresh world that way).
// The application calls destroyAll() after the game's own singletons are gone.
//
// With `keepCaches` the picture, skeleton and font caches (what files decode to) stay for the
// next world: a program that plays world after world in one process (the simulator) decodes
// the same files once. The caches must not outlive the files they were read from.

namespace engine {

class EngineSingletons {
public:
    static void destroyAll(bool keepCaches = false);
};

} // namespace engine
