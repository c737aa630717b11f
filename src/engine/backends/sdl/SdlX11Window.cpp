/*
 * Asks the X server whether a window manager has announced itself, and moves and raises a window
 * by direct Xlib calls. Both functions first get the display and window id from SDL through one
 * helper; when that fails, the first answers true and the second does nothing. Builds without X11
 * get stubs that behave the same way.
 */
#include "engine/backends/sdl/SdlX11Window.h"

#include <SDL_syswm.h>

#if defined(TUK_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#define TUK_X11_WINDOW 1
#endif

namespace engine {

#ifdef TUK_X11_WINDOW
namespace {

bool x11Window(SDL_Window* window, Display*& display, ::Window& xwindow) {
    SDL_SysWMinfo info;
    // SDL reads the version to know which struct layout the caller was compiled with, so it must
    // be set before the query.
    SDL_VERSION(&info.version);
    if (!window || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    display = info.info.x11.display;
    xwindow = info.info.x11.window;
    return display != nullptr;
}

} // namespace

bool hasWindowManager(SDL_Window* window) {
    Display* display = nullptr;
    ::Window xwindow = 0;
    if (!x11Window(window, display, xwindow)) {
        return true;
    }
    // An EWMH manager names its check window on the root window.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    // With True, XInternAtom does not create the atom: None means that nobody on this server has
    // ever used the name.
    if (check == None) {
        return false;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                          &type, &format, &count, &after, &data);
    // The call also succeeds when the property is absent, with type None and count 0, so the
    // status alone proves nothing.
    const bool found = status == Success && type == XA_WINDOW && count == 1;
    if (data) {
        XFree(data);
    }
    return found;
}

void placeUnmanagedWindow(SDL_Window* window, const SDL_Rect& bounds) {
    Display* display = nullptr;
    ::Window xwindow = 0;
    // The sizes are cast to unsigned below, where a negative one would become huge, and X rejects
    // zero.
    if (!x11Window(window, display, xwindow) || bounds.w <= 0 || bounds.h <= 0) {
        return;
    }
    XMoveResizeWindow(display, xwindow, bounds.x, bounds.y, static_cast<unsigned>(bounds.w),
                      static_cast<unsigned>(bounds.h));
    XRaiseWindow(display, xwindow);
    // Xlib buffers requests; this sends them now.
    XFlush(display);
}

#else

bool hasWindowManager(SDL_Window*) {
    return true;
}

void placeUnmanagedWindow(SDL_Window*, const SDL_Rect&) {}

#endif

} // namespace engine
