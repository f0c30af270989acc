#pragma once
// HeadlessBackend: drives the director without a window. Time is virtual:
// each frame lasts the fixed dt, or the next value of a script of dts (then
// the fixed dt again). Touches are injected at design-unit points and reach
// the handlers at the start of the next frame. Nothing is drawn, unless a
// screenshot is asked for: then the running scene is drawn once, as it
// stands after the last frame, into an offscreen picture of the frame size.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace stage {

class HeadlessBackend {
public:
    explicit HeadlessBackend(float dt = 1.0f / 60, Size frame = {640, 960});

    void setFixedDt(float dt) { dt_ = dt; }
    float getFixedDt() const { return dt_; }
    void setScriptedDts(std::vector<float> dts);

    void runFrames(unsigned long frames);
    // Runs whole frames until at least `seconds` of virtual time have passed.
    void runFor(double seconds);
    // Runs frames for as long as `beforeFrame`, asked before each, says yes;
    // returns the number of frames run.
    unsigned long runWhile(const std::function<bool()>& beforeFrame);
    double getVirtualTime() const { return virtualTime_; }
    unsigned long getFrames() const { return frames_; }

    void touchBegan(int id, const Vec2& at);
    void touchMoved(int id, const Vec2& at);
    void touchEnded(int id, const Vec2& at);
    void touchCancelled(int id, const Vec2& at);
    // A touch that begins and ends at the same point within one frame.
    void tap(const Vec2& at, int id = 0);
    // The pointer's secondary click and wheel, dispatched with the next frame.
    void secondaryClick(const Vec2& at);
    void wheel(const Vec2& at, int steps);

    // Draws the running scene (black without one) and saves it as a PNG;
    // false when nothing could be written.
    bool saveScreenshot(const std::string& file) const;

private:
    float nextDt();

    float dt_;
    std::vector<float> script_;
    std::size_t scriptPosition_ = 0;
    double virtualTime_ = 0;
    unsigned long frames_ = 0;
};

}  // namespace stage
