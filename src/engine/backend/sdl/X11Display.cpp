#include "engine/backend/sdl/X11Display.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

namespace stage {

namespace {

// Xlib's handlers are plain functions: what they act on lives here.
struct Watch {
    Display* display = nullptr;
    Window window = 0;
    bool* windowLost = nullptr;
    std::function<void()> displayLost;
    XErrorHandler previousError = nullptr;
    XIOErrorHandler previousIOError = nullptr;
    bool installed = false;
};

Watch& watch() {
    static Watch* instance = new Watch;  // Xlib may call in after static destruction
    return *instance;
}

bool x11Info(SDL_Window* window, SDL_SysWMinfo& info) {
    SDL_VERSION(&info.version);
    return window && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11;
}

int onError(Display* display, XErrorEvent* error) {
    Watch& w = watch();
    if (w.windowLost && (*w.windowLost || error->resourceid == w.window)) {
        // Every request about a window that is gone fails; none of them matters now.
        *w.windowLost = true;
        return 0;
    }
    return w.previousError ? w.previousError(display, error) : 0;
}

int onIOError(Display*) {
    Watch& w = watch();
    if (w.displayLost) w.displayLost();
    std::fflush(nullptr);
    // Unwinding would run SDL's and Xlib's clean-up on a connection that is gone.
    std::_Exit(0);
}

}  // namespace

bool hasWindowManager(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!x11Info(window, info)) return true;
    Display* display = info.info.x11.display;
    // A running window manager names its check window on the root.
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* value = nullptr;
    bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                    &format, &count, &after, &value) == Success &&
                 type == XA_WINDOW && count == 1;
    if (value) XFree(value);
    return found;
}

void watchDisplay(SDL_Window* window, bool* windowLost, std::function<void()> displayLost) {
    SDL_SysWMinfo info;
    if (!x11Info(window, info)) return;
    Watch& w = watch();
    w.display = info.info.x11.display;
    w.window = info.info.x11.window;
    w.windowLost = windowLost;
    w.displayLost = std::move(displayLost);
    if (w.installed) return;
    w.previousError = XSetErrorHandler(onError);
    w.previousIOError = XSetIOErrorHandler(onIOError);
    w.installed = true;
}

void settleDisplay() {
    Watch& w = watch();
    if (w.installed) XSync(w.display, False);
}

void unwatchDisplay() {
    Watch& w = watch();
    if (!w.installed) return;
    XSetErrorHandler(w.previousError);
    XSetIOErrorHandler(w.previousIOError);
    w = Watch();
}

}  // namespace stage
