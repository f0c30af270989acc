#pragma once
// SdlBackend: the desktop window. It opens a resizable window of the
// design canvas's aspect, draws every frame into it through WindowDrawing
// (on the GPU, or in software where there is none; the director's frame
// size follows the window's pixels; show-all does the rest) and turns the desktop's input into the engine's:
//   left mouse button: one touch (began, moved while held, ended), in
//   design units; right button and wheel: PointerDispatcher; Escape: the
//   back key; other keys: KeyboardDispatcher, named with the modifiers
//   held (KeyChord), which the dispatcher also keeps for clicks;
//   F11: fullscreen on and off, the window coming back at its former size
//   and place; where no window manager would act on the request (a bare X
//   server) the window itself covers the display, borderless;
//   minimised or unfocused: the application's background handler, shown
//   and focused again: its foreground handler (unless a driver owns the
//   life cycle); closing the window, or the window destroyed from outside:
//   the end of run(). The lost connection to the display (the program's X
//   client killed, the server gone) runs the display-lost handler and ends
//   the process with status 0 (see X11Display.h).
// Frames follow the display's refresh (vsync) and never run faster than
// it, or than 60 a second when its rate is unknown. dt is the time since
// the last frame, at most kMaxFrameDt, or a fixed dt when one is set: then
// a script drives the frames, and they run as fast as they can.
#include <functional>
#include <memory>
#include <string>

#include <SDL_rect.h>

#include "engine/base/Geometry.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace stage {

class Application;
class WindowDrawing;

class SdlBackend {
public:
    static constexpr float kMaxFrameDt = 0.1f;

    explicit SdlBackend(std::string title);
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Opens the window and hands its frame size and renderer to the
    // director; false, with error(), when there is no display.
    bool open();
    const std::string& error() const { return error_; }

    // 0: real time (the default).
    void setFixedDt(float dt) { fixedDt_ = dt; }
    // False while a driver sends background and foreground itself.
    void setWindowDrivesLifecycle(bool drives) { windowDrivesLifecycle_ = drives; }
    // What must be saved when the display goes away; it may touch nothing
    // of SDL or the window.
    void setDisplayLostHandler(std::function<void()> handler) { displayLost_ = std::move(handler); }

    // Launches the application, then runs frames until the window closes
    // or `beforeFrame`, asked before each frame, says no. Returns the
    // number of frames run; 0 when the launch failed.
    unsigned long run(Application& application, const std::function<bool()>& beforeFrame);

    // Draws the running scene again and saves the canvas's part of the
    // window as a PNG; false when nothing could be written.
    bool saveScreenshot(const std::string& file);

    void toggleFullscreen();
    bool isFullscreen() const;
    bool isWindowLost() const { return windowLost_; }

private:
    void handle(const SDL_Event& event, Application& application);
    void handleWindowEvent(const SDL_Event& event, Application& application);
    void handleMouse(const SDL_Event& event);
    void handleWheel(const SDL_Event& event);
    void updateLifecycle(Application& application);
    void enterFullscreen();
    void leaveFullscreen();
    void followWindowSize();
    Vec2 designPoint(int windowX, int windowY) const;
    void paceFrame();

    std::string title_;
    std::string error_;
    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<WindowDrawing> drawing_;
    float fixedDt_ = 0;
    bool windowDrivesLifecycle_ = true;
    bool running_ = false;
    bool minimised_ = false;
    bool focused_ = true;
    bool inBackground_ = false;
    bool touching_ = false;
    bool windowLost_ = false;
    bool coveringDisplay_ = false;  // fullscreen made by the window itself
    std::function<void()> displayLost_;
    SDL_Rect windowed_{};
    double framePeriod_ = 1.0 / 60;
    unsigned long long paceStart_ = 0;
};

}  // namespace stage
