/*
 * Reads a check-in answer into a CheckinData, one reward list per day, through the typed JSON
 * readers.
 */
#include "services/CheckinData.h"

#include "services/JsonFields.h"

namespace zavro {

namespace {

using Json = nlohmann::json;

RewardList rewardsOfDay(const Json& day) {
    RewardList rewards;
    for (const Json& element : day) {
        // An element without a usable id and count is dropped; the rest of the day stays.
        if (auto item = itemOfJson(element)) rewards.push_back({item->first, item->second});
    }
    return rewards;
}

}  // namespace

std::unique_ptr<CheckinData> CheckinData::createWithJsonStr(std::string_view text) {
    const Json root = parseJsonText(text);
    // The code is tested for presence, not value, so even "code": 0 gives null.
    if (root.is_discarded() || int32Member(root, "code")) return nullptr;
    auto data = std::make_unique<CheckinData>();
    data->success_ = boolMember(root, "success").value_or(false);
    data->curTime_ = numberMember(root, "curTime").value_or(0.0) / 1000.0;
    data->hit_ = int32Member(root, "days").value_or(0);
    const Json* bonus = findMember(root, "bonus");
    if (bonus && bonus->is_array()) {
        for (const Json& day : *bonus) {
            // An element that is no array is skipped without a placeholder, so later days move
            // down one index.
            if (day.is_array()) data->pushReward(rewardsOfDay(day));
        }
    }
    return data;
}

RewardList CheckinData::getReward(int index) const {
    if (index < 0 || index >= getTotal()) return {};
    return rewards_[static_cast<std::size_t>(index)];
}

}  // namespace zavro
