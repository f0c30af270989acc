#pragma once
// RewardInfo: one reward of a check-in day, so many of one item.
#include <vector>

namespace zavro {

struct RewardInfo {
    int itemId = 0;
    int count = 0;

    bool operator==(const RewardInfo&) const = default;
};

using RewardList = std::vector<RewardInfo>;

}  // namespace zavro
