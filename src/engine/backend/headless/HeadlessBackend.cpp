#include "engine/backend/headless/HeadlessBackend.h"

#include "engine/director/Director.h"

namespace stage {

HeadlessBackend::HeadlessBackend(float dt, Size frame) : dt_(dt) {
    Director::getInstance().setFrameSize(frame);
}

void HeadlessBackend::setScriptedDts(std::vector<float> dts) {
    script_ = std::move(dts);
    scriptPosition_ = 0;
}

float HeadlessBackend::nextDt() {
    if (scriptPosition_ < script_.size()) return script_[scriptPosition_++];
    return dt_;
}

void HeadlessBackend::runFrames(unsigned long frames) {
    for (unsigned long i = 0; i < frames; ++i) {
        // The clock already shows the end of the frame while it runs.
        float dt = nextDt();
        virtualTime_ += dt;
        ++frames_;
        Director::getInstance().mainLoop(dt);
    }
}

void HeadlessBackend::runFor(double seconds) {
    double end = virtualTime_ + seconds - 1e-9;
    while (virtualTime_ < end) runFrames(1);
}

void HeadlessBackend::touchBegan(int id, const Vec2& at) {
    Director::getInstance().queueTouch(TouchPhase::Began, id, at);
}

void HeadlessBackend::touchMoved(int id, const Vec2& at) {
    Director::getInstance().queueTouch(TouchPhase::Moved, id, at);
}

void HeadlessBackend::touchEnded(int id, const Vec2& at) {
    Director::getInstance().queueTouch(TouchPhase::Ended, id, at);
}

void HeadlessBackend::touchCancelled(int id, const Vec2& at) {
    Director::getInstance().queueTouch(TouchPhase::Cancelled, id, at);
}

void HeadlessBackend::tap(const Vec2& at, int id) {
    touchBegan(id, at);
    touchEnded(id, at);
}

}  // namespace stage
