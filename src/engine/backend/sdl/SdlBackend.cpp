/*
 * Runs the desktop loop: open() makes the window, its renderer and the drawing and registers them
 * with the director, then run() alternates between draining SDL's events and running one director
 * frame. Mouse and wheel input goes into the director's queues, while keys go straight to the
 * keyboard dispatcher. Window events set the minimised and focus flags, from which updateLifecycle
 * works out background or foreground. The loop ends when an event clears running_, when
 * windowLost_ is set through the pointer given to watchDisplay, or when beforeFrame says no.
 */
#include "engine/backend/sdl/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/backend/sdl/KeyNames.h"
#include "engine/backend/sdl/WindowSize.h"
#include "engine/backend/sdl/X11Display.h"
#include "engine/base/Application.h"
#include "engine/director/Director.h"
#include "engine/events/KeyChord.h"
#include "engine/events/KeyboardDispatcher.h"
#include "engine/backend/sdl/WindowDrawing.h"

namespace stage {

namespace {

// Every touch the mouse makes carries this id, so a Moved, Ended or Cancelled refers to the Began
// before it.
constexpr int kMouseTouchId = 0;

// SDL's masks cover the left and right key of each pair, so either side counts. Other bits, such
// as Caps Lock, are dropped.
unsigned heldModifiers(Uint16 sdl) {
    unsigned modifiers = kModifierNone;
    if (sdl & KMOD_SHIFT) modifiers |= kModifierShift;
    if (sdl & KMOD_CTRL) modifiers |= kModifierCtrl;
    if (sdl & KMOD_ALT) modifiers |= kModifierAlt;
    return modifiers;
}

// `start` must be an earlier counter reading: the subtraction is unsigned and would wrap for a
// later one.
double secondsSince(Uint64 start) {
    return static_cast<double>(SDL_GetPerformanceCounter() - start) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

SdlBackend::SdlBackend(std::string title) : title_(std::move(title)) {}

SdlBackend::~SdlBackend() {
    Director& director = Director::getInstance();
    // The director lets go of the renderer first, because drawing_ owns it and is about to be
    // destroyed.
    if (drawing_) director.setRenderer(nullptr);
    // The textures go before the renderer that made them.
    drawing_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    // The requests above about a window destroyed from outside fail too.
    settleDisplay();
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    unwatchDisplay();
}

bool SdlBackend::open() {
    if (window_) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    // Set only once the subsystem has started, so the destructor quits no more than was begun.
    videoStarted_ = true;
    SDL_Rect usable{};
    Size display;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        display = {static_cast<float>(usable.w), static_cast<float>(usable.h)};
    }
    Size canvas = Director::getInstance().getWinSize();
    Size size = initialWindowSize(display, canvas);
    window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               static_cast<int>(size.width), static_cast<int>(size.height),
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error_ = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    // The smallest window is a sixth of the canvas, cut to whole units: a 640 by 960 canvas gives
    // 106 by 160.
    SDL_SetWindowMinimumSize(window_, static_cast<int>(canvas.width / 6), static_cast<int>(canvas.height / 6));
    sdlRenderer_ = WindowDrawing::createRenderer(window_);
    if (!sdlRenderer_) {
        error_ = std::string("cannot draw into the window: ") + SDL_GetError();
        return false;
    }
    SDL_RendererInfo info{};
    SDL_DisplayMode mode{};
    bool vsync = SDL_GetRendererInfo(sdlRenderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    int displayIndex = std::max(SDL_GetWindowDisplayIndex(window_), 0);
    // The display's rate is used only when the renderer really presents with vsync; otherwise the
    // period stays at 1/60 s. At 144 Hz it becomes about 6.9 ms.
    if (vsync && SDL_GetCurrentDisplayMode(displayIndex, &mode) == 0 && mode.refresh_rate > 0) {
        framePeriod_ = 1.0 / mode.refresh_rate;
    }
    // After the renderer: making one may give the window a new X window.
    watchDisplay(window_, &windowLost_, [this] {
        if (displayLost_) displayLost_();
    });
    drawing_ = std::make_unique<WindowDrawing>(sdlRenderer_);
    // This also resizes the drawing, so drawing_ must exist by now.
    followWindowSize();
    Director::getInstance().setRenderer(drawing_->renderer());
    return true;
}

unsigned long SdlBackend::run(Application& application, const std::function<bool()>& beforeFrame) {
    if (!window_ || !application.applicationDidFinishLaunching()) return 0;
    Director& director = Director::getInstance();
    unsigned long frames = 0;
    running_ = true;
    // A fixed dt is a script's: its frames run as fast as they can.
    const bool paced = fixedDt_ <= 0;
    SDL_RenderSetVSync(sdlRenderer_, paced ? 1 : 0);
    Uint64 last = SDL_GetPerformanceCounter();
    paceStart_ = last;
    while (running_ && !windowLost_) {
        SDL_Event event;
        while (running_ && SDL_PollEvent(&event)) handle(event, application);
        // The events just handled may have ended the run, so the flags are checked again; in that
        // case beforeFrame is not asked.
        if (!running_ || windowLost_ || !beforeFrame()) break;
        double elapsed = secondsSince(last);
        last = SDL_GetPerformanceCounter();
        // The cap keeps a stall from reaching the game as one huge step: after two seconds without
        // a frame, dt is still 0.1.
        float dt = fixedDt_ > 0 ? fixedDt_ : std::min(static_cast<float>(elapsed), kMaxFrameDt);
        director.mainLoop(dt);
        ++frames;
        if (paced) paceFrame();
    }
    running_ = false;
    return frames;
}

void SdlBackend::paceFrame() {
    // With vsync the present has already waited for the display; without
    // it, wait here so the loop does not outrun the frame rate.
    double rest = framePeriod_ - secondsSince(paceStart_);
    // Sleeps about a millisecond short, as SDL_Delay may wake late, and skips rests of 2 ms or
    // less. With a 16.67 ms period and 5 ms spent, the rest is 11.67 ms and the delay is cut to 10
    // ms.
    if (rest > 0.002) SDL_Delay(static_cast<Uint32>((rest - 0.001) * 1000));
    // Measured afresh after the wait, so a late frame is not made up for by hurrying the next
    // ones.
    paceStart_ = SDL_GetPerformanceCounter();
}

void SdlBackend::handle(const SDL_Event& event, Application& application) {
    switch (event.type) {
        case SDL_QUIT: running_ = false; break;
        case SDL_WINDOWEVENT: handleWindowEvent(event, application); break;
        case SDL_KEYDOWN: {
            KeyboardDispatcher& keyboard = KeyboardDispatcher::getInstance();
            // Comes before the early exits below, so the dispatcher's modifiers stay current even
            // for repeats, F11 and keys without a name.
            keyboard.setHeldModifiers(heldModifiers(event.key.keysym.mod));
            if (event.key.repeat) break;
            if (event.key.keysym.sym == SDLK_F11) {
                toggleFullscreen();
                break;
            }
            std::string key = engineKeyName(event.key.keysym.sym);
            if (!key.empty()) keyboard.dispatch(chordName(key, keyboard.heldModifiers()));
            break;
        }
        case SDL_KEYUP: KeyboardDispatcher::getInstance().setHeldModifiers(heldModifiers(event.key.keysym.mod)); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: handleMouse(event); break;
        case SDL_MOUSEWHEEL: handleWheel(event); break;
        default: break;
    }
}

void SdlBackend::handleWindowEvent(const SDL_Event& event, Application& application) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: followWindowSize(); break;
        case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: minimised_ = false; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
        case SDL_WINDOWEVENT_CLOSE: running_ = false; break;
        // Events that change neither size nor state skip the touch and life-cycle checks below.
        default: return;
    }
    // The button may be released where this window does not hear of it, so the touch is cancelled
    // now. Clearing touching_ also makes a late release do nothing. The point sent is a default
    // one, not the pointer's.
    if ((minimised_ || !focused_) && touching_) {
        touching_ = false;
        Director::getInstance().queueTouch(TouchPhase::Cancelled, kMouseTouchId, {});
    }
    updateLifecycle(application);
}

void SdlBackend::updateLifecycle(Application& application) {
    // Leaves inBackground_ untouched while a driver owns the life cycle, so it holds the last
    // state this class reported itself.
    if (!windowDrivesLifecycle_) return;
    bool background = minimised_ || !focused_;
    // Minimising can bring both a minimise and a focus-lost event; only the first changes the
    // state, so the handler runs once.
    if (background == inBackground_) return;
    inBackground_ = background;
    if (background) {
        application.applicationDidEnterBackground();
    } else {
        application.applicationWillEnterForeground();
    }
}

void SdlBackend::handleMouse(const SDL_Event& event) {
    Director& director = Director::getInstance();
    if (event.type == SDL_MOUSEMOTION) {
        if (touching_) {
            director.queueTouch(TouchPhase::Moved, kMouseTouchId, designPoint(event.motion.x, event.motion.y));
        }
        return;
    }
    // Button events carry no modifiers, so they are read from SDL here for handlers that ask the
    // dispatcher about a click.
    KeyboardDispatcher::getInstance().setHeldModifiers(heldModifiers(SDL_GetModState()));
    Vec2 at = designPoint(event.button.x, event.button.y);
    if (event.button.button == SDL_BUTTON_RIGHT) {
        if (event.type == SDL_MOUSEBUTTONDOWN) director.queueSecondaryClick(at);
        return;
    }
    if (event.button.button != SDL_BUTTON_LEFT) return;
    // touching_ pairs the phases: a press during a touch begins no second one, and a release after
    // a cancel ends nothing.
    if (event.type == SDL_MOUSEBUTTONDOWN && !touching_) {
        touching_ = true;
        director.queueTouch(TouchPhase::Began, kMouseTouchId, at);
    } else if (event.type == SDL_MOUSEBUTTONUP && touching_) {
        touching_ = false;
        director.queueTouch(TouchPhase::Ended, kMouseTouchId, at);
    }
}

void SdlBackend::handleWheel(const SDL_Event& event) {
    int steps = event.wheel.y;
    // SDL reports a flipped wheel with its sign reversed; undoing that gives steps the same sense
    // on either setting.
    if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    Director::getInstance().queueWheel(designPoint(x, y), steps);
}

void SdlBackend::followWindowSize() {
    int w = 0, h = 0;
    // A failed query or an empty output keeps the last good size, so the director never gets a
    // zero frame from here.
    if (SDL_GetRendererOutputSize(sdlRenderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
    Director::getInstance().setFrameSize({static_cast<float>(w), static_cast<float>(h)});
    drawing_->resize(w, h);
}

Vec2 SdlBackend::designPoint(int windowX, int windowY) const {
    // Mouse positions are in window points, which differ from the
    // renderer's pixels on high-density displays.
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(sdlRenderer_, &pw, &ph);
    // For a window 800 points wide with 1600 pixels, sx is 2 and a mouse x of 100 becomes frame x
    // 200. A zero window size falls back to a scale of 1 instead of dividing by it.
    float sx = ww > 0 ? static_cast<float>(pw) / ww : 1;
    float sy = wh > 0 ? static_cast<float>(ph) / wh : 1;
    return Director::getInstance().frameToDesign({windowX * sx, windowY * sy});
}

void SdlBackend::toggleFullscreen() {
    if (!window_ || windowLost_) return;
    if (isFullscreen()) {
        leaveFullscreen();
    } else {
        enterFullscreen();
    }
    // The drawing follows the size the window has now, whoever set it.
    followWindowSize();
}

void SdlBackend::enterFullscreen() {
    // Saved before anything changes, since leaveFullscreen restores from these values.
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    if (hasWindowManager(window_)) {
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    // Asked for fullscreen, SDL would take the window for display-sized
    // while nobody resizes it.
    SDL_Rect display{};
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &display) != 0) return;
    coveringDisplay_ = true;
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, display.x, display.y);
    SDL_SetWindowSize(window_, display.w, display.h);
}

void SdlBackend::leaveFullscreen() {
    // The flag tells which way fullscreen was entered, as each way needs its own undoing.
    if (coveringDisplay_) {
        coveringDisplay_ = false;
        SDL_SetWindowBordered(window_, SDL_TRUE);
    } else {
        SDL_SetWindowFullscreen(window_, 0);
    }
    if (windowed_.w > 0 && windowed_.h > 0) {
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
}

bool SdlBackend::isFullscreen() const {
    // SDL's desktop-fullscreen value includes the plain fullscreen bit, so the test matches either
    // kind. A window covering the display by itself has neither, hence the flag.
    return window_ && (coveringDisplay_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0);
}

bool SdlBackend::saveScreenshot(const std::string& file) {
    if (!drawing_) return false;
    Director& director = Director::getInstance();
    Rect viewport = director.getViewport();
    // The viewport is measured from the bottom, the window's rows from the top.
    float top = director.getFrameSize().height - viewport.maxY();
    // Only the viewport is saved, rounded to whole pixels. With a frame 1000 high and a viewport
    // whose maxY is 900, the picture starts at row 100.
    return drawing_->saveScreenshot(director.getRunningScene(), static_cast<int>(std::lround(viewport.minX())),
                                    static_cast<int>(std::lround(top)),
                                    static_cast<int>(std::lround(viewport.size.width)),
                                    static_cast<int>(std::lround(viewport.size.height)), file);
}

}  // namespace stage
