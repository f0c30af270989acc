#pragma once
// ArmatureAnimation: plays an armature's movements by name. Time advances
// only through the armature's per-frame update, so a paused armature, or one
// outside the running scene, stands still. Events go to the listener from
// that update: Start on the first update after play() (whose dt already
// counts), then Complete (once) or LoopComplete (looped; at most one per
// update) when the movement's time has run out. A movement the armature's data does not define plays for
// kDefaultMovementDuration and is played once unless looping is asked for.
// stop() ends the movement without an event. The listener may play, stop,
// replace the listener or remove the armature from inside an event.
#include <string>

#include "engine/armature/ArmatureData.h"
#include "engine/armature/MovementEvent.h"

namespace stage {

class ArmatureAnimation {
public:
    explicit ArmatureAnimation(Armature& armature) : armature_(armature) {}

    // loop: -1 the data's own looping, 0 once, 1 looped.
    void play(const std::string& movementID, int loop = -1);
    void stop();
    bool isPlaying() const { return playing_; }
    // The last movement played (kept after it completes or stops).
    const std::string& getCurrentMovementID() const { return movementID_; }
    // Seconds into the current pass of the movement.
    float getElapsed() const { return static_cast<float>(elapsed_); }

    // Replaces the listener; an empty one removes it.
    void setMovementEventListener(MovementEventListener listener) { listener_ = std::move(listener); }

    // From the armature's update.
    void update(float dt);

private:
    void emit(MovementEventType type);

    Armature& armature_;
    MovementEventListener listener_;
    std::string movementID_;
    const MovementData* movement_ = nullptr;  // null: not in the data
    double duration_ = kDefaultMovementDuration;
    double elapsed_ = 0;
    bool loop_ = false;
    bool playing_ = false;
    bool started_ = false;
    unsigned long playSerial_ = 0;
};

}  // namespace stage
