#include "engine/backends/sdl/SdlDeviceBackend.h"

#include "engine/base/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

void SdlDeviceBackend::vibrate(float seconds) {
    const auto ms = static_cast<Uint32>(std::clamp(std::lround(seconds * 1000.f), 1L, 10000L));
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) {
            continue;
        }
        // Opening an open controller only counts a reference; the window keeps its own, so
        // closing ours does not stop the rumble.
        if (SDL_GameController* pad = SDL_GameControllerOpen(i)) {
            (void)SDL_GameControllerRumble(pad, kRumbleStrength, kRumbleStrength, ms);
            SDL_GameControllerClose(pad);
        }
    }
}

bool SdlDeviceBackend::openURL(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::warning("open URL: the system could not open the address (%s)", SDL_GetError());
        return false;
    }
    return true;
}

} // namespace engine
