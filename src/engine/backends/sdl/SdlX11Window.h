#pragma once
// What SDL leaves to an X11 window manager, done directly when none runs. SDL's desktop
// fullscreen only asks the manager to cover the display; with no manager (a bare X server, a
// kiosk) the X window keeps its old size while SDL draws for the display's size, and only a
// corner of the picture shows. On other video drivers these do nothing.

#include <SDL.h>

namespace engine {

// True when an EWMH window manager runs on the window's X display, or when the window is not
// on X11 (another system places it).
bool hasWindowManager(SDL_Window* window);
// Moves and resizes the X window itself to `bounds` (desktop pixels) and raises it.
void placeUnmanagedWindow(SDL_Window* window, const SDL_Rect& bounds);

} // namespace engine
