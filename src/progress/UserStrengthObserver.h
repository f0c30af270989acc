#pragma once
// UserStrengthObserver: what the strength counter tells those who show or
// store it. Observers are not owned; they unregister before they go away.

namespace zavro {

class UserStrengthObserver {
public:
    virtual ~UserStrengthObserver() = default;

    // The regeneration timer has started.
    virtual void onStartTimer() = 0;
    // The timer has stopped because strength is full.
    virtual void onStopTimer() = 0;
    // Once a second while below full.
    virtual void onUpdatingTime(long lastUpdateTime, long secondsToNextPoint) = 0;
    // The argument is the new strength.
    virtual void onAddStrength(int strength) = 0;
    virtual void onMinusStrength(int strength) = 0;
};

}  // namespace zavro
