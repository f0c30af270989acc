#pragma once
// UserStrength: the live strength counter, 0..5. Below five it regains one
// point per 1800 seconds of wall-clock time counted from the last update
// time, also while the game is closed: a counter created from stored values
// adds the points earned meanwhile at once. While below five it runs a
// one-second timer on the director's scheduler and tells its observers the
// time to the next point. Full means last update time 0 and no timer.
// Main thread only.
#include <set>

#include "engine/base/Ref.h"

namespace zavro {

class UserStrengthObserver;

class UserStrength : public stage::Ref {
public:
    static constexpr int kMaxStrength = 5;
    static constexpr long kSecondsPerPoint = 1800;
    // Stored last update times up to this are treated as missing.
    static constexpr long kLatestMissingTime = 9999;

    // From the stored strength and last update time; a strength outside 0..5
    // is clamped. destroy() stops the timer and deletes; null is ignored.
    static UserStrength* create(int strength, long lastUpdateTime);
    static void destroy(UserStrength* counter);

    int getStrength() const { return strength_; }
    long getLastUpdateTime() const { return lastUpdateTime_; }

    // Held once however often registered; not owned.
    void registerObserver(UserStrengthObserver* observer);
    void unregisterObserver(UserStrengthObserver* observer);

    // Negative amounts count as zero; the result stays within 0..5.
    void addStrength(int n);
    void minusStrength(int n);

    // Seconds until full, from the last update time without catching up.
    long getRemainingTime() const;

    // Adds the points due by now; returns the seconds to the next point, 0
    // exactly on a cycle boundary or when full. A clock set back restarts
    // the cycle.
    long check();
    void startTimer();
    void stopTimer();
    // The timer's callback.
    void updateTime(float dt = 0);

private:
    UserStrength(int strength, long lastUpdateTime);
    ~UserStrength() override;

    template <class Call>
    void notify(Call call);

    int strength_;
    long lastUpdateTime_;
    std::set<UserStrengthObserver*> observers_;
};

}  // namespace zavro
