/*
 * Sets up the store, clock, time zone and shop text before an account test and undoes them after
 * it. Five observers turn posted notifications into text in one list, which a test drains to check
 * what came and in what order. A recording host is installed only when a test asks for it.
 */
#include "AccountFixture.h"

#include <ctime>

#include "app/GameGlobal.h"
#include "app/GameManager.h"
#include "engine/director/Director.h"
#include "engine/events/IntDictionary.h"
#include "engine/events/NotificationCenter.h"
#include "engine/events/Values.h"
#include "engine/store/KeyValueStore.h"
#include "progress/Clock.h"
#include "services/AccountManager.h"
#include "services/NotificationNames.h"

namespace zavro::test {

namespace {

// Writes through a reference into the fixture's record, which must outlive the host. The answer is
// read at the time of the call, so a test can change it midway.
class RecordingHost : public Host {
public:
    explicit RecordingHost(HostCalls& calls) : calls_(calls) {}

    bool weiboLogout() override {
        ++calls_.logouts;
        return calls_.answer;
    }
    int getUTF8Stringlength(const std::string&) override { return 0; }
    bool getUTF8Substring(const std::string&, int, int, std::string&) override { return false; }
    bool buyItems(const std::string& token, int luckyId, const std::string& items, int requestId) override {
        calls_.purchases.push_back({token, luckyId, items, requestId});
        return calls_.answer;
    }

private:
    HostCalls& calls_;
};

// The leading space belongs to the result, so a notification without payload stays a bare name.
// Message "no gems", code 2 and request 7 give " 'no gems' 2 7".
std::string describe(stage::Ref* object) {
    if (auto* number = dynamic_cast<stage::Integer*>(object)) return " " + std::to_string(number->getValue());
    if (auto* failure = dynamic_cast<stage::IntDictionary*>(object)) {
        return " '" + failure->getString(kFailureMessageKey) + "' " +
               std::to_string(failure->getInteger(kFailureCodeKey)) + " " +
               std::to_string(failure->getInteger(kFailureRequestIdKey));
    }
    return object ? " ?" : "";
}

}  // namespace

void AccountFixture::SetUp() {
    stage::KeyValueStore::setPath(assets_.file("settings.db"));
    // The lambda reads the member when called, so assigning to now moves the clock. It holds this
    // fixture, so TearDown must take it out.
    Clock::setForTesting([this] { return now; });
    utc_.emplace("UTC0");
    GameGlobal::stringConstants = {{"shop_failed_not_enoungh_stone", "no gems"}};

    auto& center = stage::NotificationCenter::getInstance();
    center.addObserver(this, &AccountFixture::onItemAmountChange, kItemAmountChangeNotification);
    center.addObserver(this, &AccountFixture::onBuySucceed, kBuyItemSucceedNotification);
    center.addObserver(this, &AccountFixture::onBuyFailed, kBuyItemFailedNotification);
    center.addObserver(this, &AccountFixture::onUseSucceed, kUseItemSucceedNotification);
    center.addObserver(this, &AccountFixture::onSignInSucceed, kSignInSucceedNotification);
}

void AccountFixture::TearDown() {
    stage::NotificationCenter::getInstance().removeAllObservers(this);
    installHost(nullptr);
    AccountManager::purgeSharedInstance();
    GameManager::purgeSharedManager();
    stage::Director::getInstance().purge();
    GameGlobal::stringConstants.clear();
    utc_.reset();
    Clock::setForTesting(nullptr);
    stage::KeyValueStore::setPath("");
}

void AccountFixture::installRecordingHost() { installHost(std::make_unique<RecordingHost>(hostCalls)); }

std::optional<std::string> AccountFixture::storedText(const std::string& key) {
    stage::KeyValueStore& store = stage::KeyValueStore::getInstance();
    if (!store.hasKey(key)) return std::nullopt;
    return store.getString(key);
}

void AccountFixture::setLocalDate(int year, int month, int day) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = 12;
    // A negative value lets mktime find out whether summer time holds; 0 would put a summer noon
    // an hour off.
    local.tm_isdst = -1;
    now = static_cast<long>(std::mktime(&local));
}

std::vector<std::string> AccountFixture::takeNotifications() {
    std::vector<std::string> taken;
    // The swap empties the record, so the next call gives only what was posted since.
    taken.swap(notifications_);
    return taken;
}

void AccountFixture::record(const std::string& name, stage::Ref* object) {
    notifications_.push_back(name + describe(object));
}

}  // namespace zavro::test
