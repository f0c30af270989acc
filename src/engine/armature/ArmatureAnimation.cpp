/*
 * Keeps the clock of one movement, poses the armature from it and reports start and end to a
 * listener. play() resets the clock and shows the first pose, and update() then advances time,
 * applies the pose and sends the event last. playSerial_ changes with each play() and stop(),
 * which lets update() notice that a listener has changed the playback.
 */
#include "engine/armature/ArmatureAnimation.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/armature/Armature.h"
#include "engine/base/EngineEvents.h"

namespace stage {

namespace {

// Summed frame times fall a rounding error short of round durations.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

void ArmatureAnimation::play(const std::string& movementID, int loop) {
    const ArmatureData* data = armature_.getArmatureData();
    movement_ = data ? data->findMovement(movementID) : nullptr;
    movementID_ = movementID;
    duration_ = movement_ ? movement_->duration : kDefaultMovementDuration;
    // A negative loop takes the setting from the data, and a movement missing there is played
    // once.
    loop_ = loop < 0 ? movement_ && movement_->loop : loop > 0;
    elapsed_ = 0;
    playing_ = true;
    started_ = false;
    ++playSerial_;
    armature_.applyPose(movement_, 0);
    if (EngineEvents::isListening()) {
        EngineEvents::record("animation",
                             {{"armature", armature_.getArmatureName()}, {"animation", movementID}});
    }
}

void ArmatureAnimation::stop() {
    playing_ = false;
    ++playSerial_;
}

void ArmatureAnimation::update(float dt) {
    if (!playing_) return;
    if (!started_) {
        started_ = true;
        unsigned long serial = playSerial_;
        emit(MovementEventType::Start);
        if (serial != playSerial_) return;  // the listener played or stopped
    }
    if (std::isfinite(dt) && dt > 0) elapsed_ += dt;
    if (elapsed_ + kTimeEpsilon < duration_) {
        armature_.applyPose(movement_, static_cast<float>(elapsed_));
        return;
    }
    if (!loop_) {
        elapsed_ = duration_;
        // Cleared before the event goes out, so a play() made by the listener stays in effect.
        playing_ = false;
        armature_.applyPose(movement_, static_cast<float>(duration_));
        emit(MovementEventType::Complete);
        return;
    }
    // Time past the end carries over: with duration 1, an elapsed 2.5 continues at 0.5, with one
    // event for both passes. max() covers an end reached within the tolerance, where the
    // difference is slightly negative.
    elapsed_ = duration_ > kTimeEpsilon ? std::fmod(std::max(elapsed_ - duration_, 0.0), duration_) : 0;
    armature_.applyPose(movement_, static_cast<float>(elapsed_));
    emit(MovementEventType::LoopComplete);
}

void ArmatureAnimation::emit(MovementEventType type) {
    if (!listener_) return;
    // The listener may replace itself or play another movement meanwhile.
    MovementEventListener listener = listener_;
    std::string movementID = movementID_;
    listener(&armature_, type, movementID);
}

}  // namespace stage
