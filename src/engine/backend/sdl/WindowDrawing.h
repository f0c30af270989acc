#pragma once
// WindowDrawing: how a window's frames are drawn. Where the window has a
// real GPU, through SdlRenderer and SDL's accelerated renderer. Where SDL
// could only make a software renderer, or the GL is a software one (such
// as llvmpipe) on a machine of few cores, the engine's PixmanRenderer
// draws the frame, which SDL's software renderer then copies into the
// window: that is several times faster there, and filters the same way.
#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace stage {

class PixmanRenderer;
class Renderer;
class Scene;
class SdlRenderer;

class WindowDrawing {
public:
    // The renderer for `window`: an accelerated one where there is a real
    // GPU, else SDL's software renderer, which shows the engine's frames
    // through the window's own framebuffer. Null when none can be made.
    static SDL_Renderer* createRenderer(SDL_Window* window);

    // `renderer` is the window's, not owned; it outlives this.
    explicit WindowDrawing(SDL_Renderer* renderer);
    ~WindowDrawing();
    WindowDrawing(const WindowDrawing&) = delete;
    WindowDrawing& operator=(const WindowDrawing&) = delete;

    Renderer* renderer() const;
    bool inSoftware() const { return pixman_ != nullptr; }
    // The window's new size in pixels.
    void resize(int width, int height);
    // Draws `scene` again and saves the part (x, y, width, height) of the
    // frame, origin top-left, as a PNG; false when nothing was written.
    bool saveScreenshot(Scene* scene, int x, int y, int width, int height, const std::string& file);

private:
    void present();

    SDL_Renderer* sdlRenderer_;
    std::unique_ptr<SdlRenderer> gpu_;
    std::unique_ptr<PixmanRenderer> pixman_;
    SDL_Texture* frame_ = nullptr;  // what pixman drew, to be shown
    int frameWidth_ = 0;
    int frameHeight_ = 0;
};

}  // namespace stage
