#pragma once
// Maps SDL keys and game-controller buttons to the engine's key codes.

#include "engine/input/EventListener.h"

#include <SDL.h>

namespace engine {

// KeyCode::None for keys the engine does not name.
KeyCode keyCodeFromSdlKey(SDL_Keycode key);
KeyCode keyCodeFromSdlControllerButton(Uint8 button);

} // namespace engine
