/*
 * Two stateless switches turn SDL key codes and controller buttons into the engine's KeyCode
 * values, so keyboard and pad input arrive as the same codes. Several inputs may share one code,
 * and an input without a case becomes KeyCode::None.
 */
#include "engine/backends/sdl/SdlKeys.h"

namespace engine {

// SDL key codes follow the keyboard layout, so the letter cases match the letter a key types, not
// its position.
KeyCode keyCodeFromSdlKey(SDL_Keycode key) {
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    // Android's back button arrives as this key.
    case SDLK_AC_BACK:
        return KeyCode::Back;
    case SDLK_LEFT:
        return KeyCode::Left;
    case SDLK_RIGHT:
        return KeyCode::Right;
    case SDLK_UP:
        return KeyCode::Up;
    case SDLK_DOWN:
        return KeyCode::Down;
    case SDLK_a:
        return KeyCode::A;
    case SDLK_d:
        return KeyCode::D;
    case SDLK_s:
        return KeyCode::S;
    case SDLK_w:
        return KeyCode::W;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Enter;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_F11:
        return KeyCode::F11;
    default:
        return KeyCode::None;
    }
}

KeyCode keyCodeFromSdlControllerButton(Uint8 button) {
    // The pad plays like the keyboard: d-pad or face buttons for the signs, B/back for back.
    switch (button) {
    // X, Y and A double the d-pad's left, right and down; up has no face button, since B means
    // back.
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
    case SDL_CONTROLLER_BUTTON_X:
        return KeyCode::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
    case SDL_CONTROLLER_BUTTON_Y:
        return KeyCode::Right;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
    case SDL_CONTROLLER_BUTTON_A:
        return KeyCode::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return KeyCode::Up;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
        return KeyCode::Back;
    case SDL_CONTROLLER_BUTTON_START:
        return KeyCode::Enter;
    default:
        return KeyCode::None;
    }
}

} // namespace engine
