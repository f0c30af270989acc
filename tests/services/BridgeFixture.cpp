/*
 * Isolates host bridge tests and writes down the notifications they cause. SetUp points the store
 * at a temp file, attaches one listener per observed name, lets the guest log in and runs a frame,
 * then clears the record so a test sees only its own events. Each listener turns a notification
 * into a line of text and appends it to the fixture's list, which takeNotifications empties.
 * TearDown detaches the listeners before it drops the host and the singletons.
 */
#include "BridgeFixture.h"


#include "app/GameManager.h"
#include "engine/director/Director.h"
#include "engine/events/IntDictionary.h"
#include "engine/events/NotificationCenter.h"
#include "engine/events/Values.h"
#include "engine/store/KeyValueStore.h"
#include "progress/UserDefaultsDataManager.h"
#include "services/AccountManager.h"
#include "services/HostBridge.h"
#include "services/NotificationNames.h"

namespace zavro::test {

namespace {

// Only names listed here reach the record; a notification missing from this list goes unnoticed by
// the tests.
constexpr const char* kObservedNames[] = {
    kLoginSucceedNotification,       kLoginFailedNotification,        kSignInSucceedNotification,
    kSignInHttpFailedNotification,   kShopInfoGetNotification,        kShopInfoHttpFailedNotification,
    kBuyItemSucceedNotification,     kBuyItemFailedNotification,      kUseItemSucceedNotification,
    kUseItemFailedNotification,      kItemAmountChangeNotification,   kUniquePackagePaidNotification,
    kUnityAdsCompleteNotification,
};

// Strings are quoted so that the text '1' differs from the Integer 1. A null or a value of another
// type gives "?".
std::string describeValue(stage::Ref* value) {
    if (auto* number = dynamic_cast<stage::Integer*>(value)) return std::to_string(number->getValue());
    if (auto* text = dynamic_cast<stage::String*>(value)) return "'" + text->getValue() + "'";
    if (auto* flag = dynamic_cast<stage::Boolean*>(value)) return flag->getValue() ? "true" : "false";
    return "?";
}

std::string describe(stage::Ref* object) {
    if (!object) return "";
    auto* dictionary = dynamic_cast<stage::IntDictionary*>(object);
    if (!dictionary) return " " + describeValue(object);
    std::string text;
    // Writes values without their keys, in the order keys() returns them: a String a followed by
    // an Integer 2 reads " 'a' 2".
    for (std::int64_t key : dictionary->keys()) text += " " + describeValue(dictionary->get(key));
    return text;
}

std::string shortName(std::string name) {
    const std::string suffix = "_NOTIFICATION";
    // Cuts only at the end, so a name without the suffix passes through whole.
    if (name.ends_with(suffix)) name.erase(name.size() - suffix.size());
    return name;
}

}  // namespace

void BridgeFixture::Listener::heard(stage::Ref* object) {
    std::string entry = shortName(name) + describe(object);
    // Compares against the thread that ran SetUp, so a notification posted straight from a worker
    // thread shows up in the expected text.
    if (std::this_thread::get_id() != fixture->mainThread_) entry += " (off main thread)";
    fixture->notifications_.push_back(entry);
}

void BridgeFixture::SetUp() {
    stage::KeyValueStore::setPath(assets_.file("settings.db"));
    mainThread_ = std::this_thread::get_id();
    for (const char* name : kObservedNames) {
        // Each listener lives in its own allocation because the notification center is given its
        // address, which must stay the same while the vector grows.
        listeners_.push_back(std::make_unique<Listener>(Listener{this, name}));
        stage::NotificationCenter::getInstance().addObserver(listeners_.back().get(), &Listener::heard, name);
    }
    // Every test starts logged in as the guest, whose login is not its business.
    AccountManager::sharedInstance();
    // The test's thread runs the frame loop, as the game's main thread does.
    runFrame();
    // Comes after the frame, so that login announcements delivered during it are discarded too.
    notifications_.clear();
}

void BridgeFixture::TearDown() {
    for (auto& listener : listeners_) stage::NotificationCenter::getInstance().removeAllObservers(listener.get());
    installHost(nullptr);
    AccountManager::purgeSharedInstance();
    GameManager::purgeSharedManager();
    stage::Director::getInstance().purge();
    stage::KeyValueStore::setPath("");
}

std::vector<std::string> BridgeFixture::takeNotifications() {
    std::vector<std::string> taken;
    taken.swap(notifications_);
    return taken;
}

std::string BridgeFixture::storedBag() {
    std::string bag;
    // Reads the saved text through the user defaults, not the manager's bag in memory, so a change
    // that was never stored shows up as a difference.
    GameManager::sharedManager()->getUserDefaultsDataManager()->getBagString(bag);
    return bag;
}

// Advances the director by one step of a sixtieth of a second on the calling thread.
void BridgeFixture::runFrame() { stage::Director::getInstance().mainLoop(1.0f / 60); }

}  // namespace zavro::test
