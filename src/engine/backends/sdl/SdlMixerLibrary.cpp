/*
 * Opens SDL_mixer at run time, looks up each listed function by name and hands out one shared
 * table of pointers. The lookups fill a local table, copied to the global one only when complete,
 * so a caller never gets a partly filled one.
 */
#include "engine/backends/sdl/SdlMixerLibrary.h"

#include <SDL.h>

namespace engine {
namespace {

// The names SDL_mixer 2's runtime library goes by, the versioned one first.
#if defined(_WIN32)
constexpr const char* kLibraryNames[] = {"SDL2_mixer.dll"};
#elif defined(__APPLE__)
constexpr const char* kLibraryNames[] = {"libSDL2_mixer-2.0.0.dylib", "libSDL2_mixer.dylib"};
#else
constexpr const char* kLibraryNames[] = {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"};
#endif

SdlMixerLibrary g_library;
bool g_loaded = false;

} // namespace

const SdlMixerLibrary* SdlMixerLibrary::get(std::string& error) {
    if (g_loaded) {
        return &g_library;
    }
    void* handle = nullptr;
    for (const char* name : kLibraryNames) {
        if ((handle = SDL_LoadObject(name)) != nullptr) {
            break;
        }
    }
    if (!handle) {
        // SDL_GetError() describes the last name tried, as each failed load replaces the message.
        error = std::string("SDL_mixer cannot be loaded: ") + SDL_GetError();
        return nullptr;
    }
    SdlMixerLibrary found;
    const char* missing = nullptr;
// The pointer's type comes from the header's declaration, and only the first name not found is
// kept for the error.
#define TUK_SDL_MIXER_FIND(name)                                                                            \
    found.name = reinterpret_cast<decltype(&::name)>(SDL_LoadFunction(handle, #name));                       \
    if (!found.name && !missing) {                                                                          \
        missing = #name;                                                                                    \
    }
    TUK_SDL_MIXER_FUNCTIONS(TUK_SDL_MIXER_FIND)
#undef TUK_SDL_MIXER_FIND
    if (missing) {
        error = std::string("SDL_mixer lacks ") + missing + " (an older version?)";
        // `missing` points to a literal in this program, so it outlives the library.
        SDL_UnloadObject(handle);
        return nullptr;
    }
    // The handle is not stored, so nothing can unload the library after this.
    g_library = found;
    g_loaded = true;
    return &g_library;
}

} // namespace engine
