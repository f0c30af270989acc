#pragma once
// X11Display: what the desktop window needs of X itself, beyond SDL, when
// SDL draws through X11 (with any other video driver each call is a no-op
// and hasWindowManager says true):
//   hasWindowManager: whether a window manager runs; only one acts on a
//     request for fullscreen, so without one the window must cover the
//     display by itself.
//   watchDisplay: an X error about the window (it was destroyed from
//     outside) sets `windowLost` instead of ending the process; the loss of
//     the connection to the X server (the client killed, the server gone)
//     runs `displayLost`, and the process then ends at once with status 0,
//     since nothing of the display can be touched any more.
//   settleDisplay: waits until X has answered every request sent, so that
//     the errors they cause still reach the watch (SDL puts Xlib's default
//     handler, which ends the process, back before it closes the display).
//   unwatchDisplay: back to the handlers there were before.
#include <functional>

struct SDL_Window;

namespace stage {

bool hasWindowManager(SDL_Window* window);
void watchDisplay(SDL_Window* window, bool* windowLost, std::function<void()> displayLost);
void settleDisplay();
void unwatchDisplay();

}  // namespace stage
