// The daily check-in, made on the device, and the adoption of a check-in
// result, made here or reported by the host.
#include "engine/events/NotificationCenter.h"
#include "progress/Clock.h"
#include "progress/SharedUserStore.h"
#include "progress/UserDefaultsDataManager.h"
#include "services/AccountManager.h"
#include "services/CheckinCalendar.h"
#include "services/CheckinText.h"
#include "services/NotificationNames.h"

namespace zavro {

namespace {

constexpr int kCycleDays = 5;

}  // namespace

bool AccountManager::checkIn() {
    const long now = Clock::now();
    const int today = checkinDayNumberAt(now);
    UserDefaultsDataManager& store = sharedUserStore();
    const int lastDay = store.getLastCheckinDay();
    int combo = store.getCheckinCombo();
    // Day number 0 does not count as a check-in, and a second call on the same day leaves the
    // stored day and combo alone; both cases still post the notification, with success false in
    // the result.
    const bool success = today != 0 && today != lastDay;
    if (success) {
        combo = nextCheckinCombo(combo, lastDay, today);
        store.setLastCheckinDay(today);
        store.setCheckinCombo(combo);
        // Flushed before the reward is credited, so a run cut short in between loses the reward
        // rather than giving it twice.
        store.flush();
    }
    setCheckinData(localCheckinText(success, static_cast<double>(now) * 1000.0, combo));
    stage::NotificationCenter::getInstance().postNotification(kSignInSucceedNotification);
    return true;
}

bool AccountManager::setCheckinData(std::string_view json) {
    std::unique_ptr<CheckinData> result = CheckinData::createWithJsonStr(json);
    if (!result || result->getTotal() != kCycleDays) return false;
    checkin_ = std::move(result);
    // The new result is already held at this point, so listeners reached through addItem() read it
    // and not the previous one.
    const int hit = checkin_->getHit();
    if (!checkin_->getSuccess() || hit < 1) return true;
    ItemMap reward;
    // hit counts from 1: hit 3 reads the reward at index 2.
    for (const RewardInfo& item : checkin_->getReward(hit - 1)) reward.emplace(item.itemId, item.count);
    addItem(reward);
    return true;
}

}  // namespace zavro
