/*
 * Plays a timeline on a widget tree. play() turns the tracks' widget names into targets_, applies
 * the pose at 0 and schedules tick(), which advances elapsed_ and poses the targets until the
 * duration is reached. Rebinding, replaying and the end of an unlooped run all go through stop(),
 * which unschedules and drops the targets and the call-back.
 */
#include "engine/ui/widgets/LayoutAction.h"

#include <cmath>

#include "engine/director/Director.h"

namespace stage::ui {

namespace {

Scheduler& scheduler() { return Director::getInstance().getScheduler(); }

}  // namespace

LayoutAction::~LayoutAction() {
    if (playing_) scheduler().unscheduleUpdate(this);
}

void LayoutAction::bind(Widget* root, LayoutTimeline timeline) {
    // targets_ points into timeline_.tracks, so it has to be emptied before the timeline is
    // replaced.
    stop();
    timeline_ = std::move(timeline);
    root_ = root;
}

void LayoutAction::bind(Widget* root) {
    stop();
    root_ = root;
}

void LayoutAction::play(bool loop, std::function<void()> done) {
    stop();
    // The widgets are looked up now and kept, so that a widget taken out of
    // the tree meanwhile is still safe to move.
    for (const WidgetTrack& track : timeline_.tracks) {
        Widget* widget = root_ ? root_->findWidget(track.widget) : nullptr;
        if (widget) targets_.emplace_back(&track, widget);
    }
    loop_ = loop;
    done_ = std::move(done);
    elapsed_ = 0;
    playing_ = true;
    applyAt(0);
    scheduler().scheduleUpdate([this](float dt) { tick(dt); }, this, 0, false);
}

void LayoutAction::stop() {
    if (!playing_) return;
    playing_ = false;
    scheduler().unscheduleUpdate(this);
    targets_.clear();
    done_ = nullptr;
}

void LayoutAction::applyAt(float time) {
    for (auto& [track, widget] : targets_) applyTrack(*track, time, *widget);
}

void LayoutAction::tick(float dt) {
    if (!playing_) return;
    RefPtr<LayoutAction> self(this);  // the call-back may release the manager's actions
    elapsed_ += dt;
    float duration = timeline_.duration;
    if (elapsed_ < duration) {
        applyAt(elapsed_);
        return;
    }
    // Copied because stop() clears done_, and because the call-back may call play(), which
    // replaces done_ while it runs.
    std::function<void()> done = done_;
    if (loop_) {
        // Keeps the overshoot so that loops do not drift: with a duration of 1, an elapsed 1.25
        // goes on from 0.25.
        elapsed_ = duration > 0 ? std::fmod(elapsed_, duration) : 0;
        applyAt(elapsed_);
    } else {
        applyAt(duration);
        stop();
    }
    if (done) done();
}

}  // namespace stage::ui
