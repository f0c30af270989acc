#pragma once
// CheckinData: the result of a daily check-in: the day of the five-day
// cycle ("days", 1 to 5), the reward list of every day in day order,
// whether this check-in earned the day's reward and the time it was made.
#include <memory>
#include <string_view>
#include <vector>

#include "services/RewardInfo.h"

namespace zavro {

class CheckinData {
public:
    // Null for text that is not JSON and for an error answer (one with a
    // numeric "code"); absent or mistyped members keep their defaults.
    static std::unique_ptr<CheckinData> createWithJsonStr(std::string_view text);

    bool getSuccess() const { return success_; }
    int getHit() const { return hit_; }
    // Seconds since the epoch; the text carries milliseconds.
    double getCurTime() const { return curTime_; }
    int getTotal() const { return static_cast<int>(rewards_.size()); }
    // The list of day index + 1; empty outside the days held.
    RewardList getReward(int index) const;
    void pushReward(RewardList list) { rewards_.push_back(std::move(list)); }

private:
    int hit_ = 0;
    std::vector<RewardList> rewards_;
    bool success_ = false;
    double curTime_ = 0.0;
};

}  // namespace zavro
