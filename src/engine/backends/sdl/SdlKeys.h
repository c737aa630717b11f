#pragma once
// Maps SDL keys and game-controller buttons to the engine's key codes.

#include "engine/input/EventListener.h"

#include <SDL.h>

namespace engine::sdl {

// KeyCode::None for keys the engine does not name.
KeyCode keyCodeFromSdl(SDL_Keycode key);
KeyCode keyCodeFromControllerButton(Uint8 button);

} // namespace engine::sdl
