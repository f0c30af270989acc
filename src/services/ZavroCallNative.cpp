/*
 * Each public callback copies its arguments into a closure and passes it to deliver, which picks
 * the thread for the matching function in the unnamed namespace. That function first changes the
 * stored state through the AccountManager or the user defaults and only then posts, so an observer
 * reading the account from its handler finds the new values. Failures take one shape, the
 * dictionary built by ZavroJavaDelegate::notifyFailedNotification. Where the host passes a request
 * id, it travels with the outcome so a listener can match the answer to its request.
 */
#include "services/ZavroCallNative.h"

#include <functional>

#include "engine/director/Director.h"
#include "engine/events/IntDictionary.h"
#include "engine/events/NotificationCenter.h"
#include "engine/events/Values.h"
#include "progress/SharedUserStore.h"
#include "progress/UserDefaultsDataManager.h"
#include "services/AccountManager.h"
#include "services/BuiltInCatalogue.h"
#include "services/HostBridge.h"
#include "services/NotificationNames.h"
#include "services/ZavroJavaDelegate.h"

namespace zavro::callnative {

namespace {

// The lucky id of the one-time package.
constexpr int kUniquePackageLuckyId = 30;

// On the main thread the callback has finished when this returns. Otherwise it is moved into the
// director's queue and outlives the caller, so a closure given here must own everything it uses.
void deliver(std::function<void()> callback) {
    if (isMainThread()) {
        callback();
    } else {
        stage::Director::getInstance().runOnMainThread(std::move(callback));
    }
}

void post(const char* name, stage::Ref* object = nullptr) {
    stage::NotificationCenter::getInstance().postNotification(name, object);
}

UserDefaultsDataManager* userDefaults() {
    return &sharedUserStore();
}

// The account exists and the token is stored before the post, because observers may use either at
// once.
void loginSucceed(const std::string& token, const std::string& name) {
    AccountManager::sharedInstance()->initUserAccount(token, name);
    userDefaults()->setZavroToken(token);
    post(kLoginSucceedNotification);
}

// The same JSON is read twice, once for the bag and once for the check-in fields, and both are in
// place before the post.
void signInSucceed(const std::string& json) {
    AccountManager* account = AccountManager::sharedInstance();
    account->syncBagFromJson(json);
    account->setCheckinData(json);
    post(kSignInSucceedNotification);
}

// Observers find the zone under key 1 and the completed flag under key 2.
void unityVideoComplete(const std::string& zone, bool completed) {
    stage::IntDictionary* result = stage::IntDictionary::create();
    result->set(1, stage::String::create(zone));
    result->set(2, stage::Boolean::create(completed));
    post(kUnityAdsCompleteNotification, result);
}

void shopInfoGet(const std::string& json) {
    if (AccountManager::sharedInstance()->initShop(json)) {
        post(kShopInfoGetNotification);
    } else {
        // A shop answer carries no request id, so 0 fills that field.
        ZavroJavaDelegate::notifyFailedNotification(kShopInfoHttpFailedNotification, "",
                                                    kShopInfoFailedCode, 0);
    }
}

// A failed purchase leaves the bag and the paid flag as they were and only reports the request id.
// A successful one is credited first and announced afterwards. Lucky id 30 also sets the paid flag
// and sends a second notification after the general one.
void buyItemsSucceed(bool success, int luckyId, int requestId) {
    if (!success) {
        ZavroJavaDelegate::notifyFailedNotification(kBuyItemFailedNotification, "",
                                                    kBuyItemFailedCode, requestId);
        return;
    }
    AccountManager* account = AccountManager::sharedInstance();
    // The player has paid: a catalogue the host replaced by a bad one must
    // not make the purchase vanish.
    if (!account->getShopData()) account->initShop(builtInCatalogueText());
    account->addLucky2Bag(luckyId);
    bool uniquePackage = luckyId == kUniquePackageLuckyId;
    // Stored before anyone hears of the purchase, so no screen can still offer it.
    if (uniquePackage) userDefaults()->setUniquePackagePaid();
    post(kBuyItemSucceedNotification, stage::Integer::create(requestId));
    if (uniquePackage) post(kUniquePackagePaidNotification);
}

// The text is parsed into a map that stands for the whole bag, not for a change to it. Nothing is
// posted here, so a caller that needs an announcement makes it itself.
void replaceBag(const std::string& items) {
    AccountManager::sharedInstance()->refreshUserItem(ZavroJavaDelegate::jniString2Map(items));
}

void useItemSucceed(bool success, const std::string& items, int requestId) {
    // The host sends the bag it holds whatever the outcome.
    replaceBag(items);
    if (success) {
        post(kUseItemSucceedNotification, stage::Integer::create(requestId));
    } else {
        ZavroJavaDelegate::notifyFailedNotification(kUseItemFailedNotification, "",
                                                    kUseItemFailedCode, requestId);
    }
}

}  // namespace

// This and the callbacks below capture by value: a queued closure runs after the caller's strings
// may be gone, and a captured reference would then dangle.
void onLoginSucceed(const std::string& token, const std::string& name) {
    deliver([token, name] { loginSucceed(token, name); });
}

void onSignInSucceed(const std::string& json) {
    deliver([json] { signInSucceed(json); });
}

void onHttpFailed(const std::string& name, const std::string& message, int code, int requestId) {
    deliver([name, message, code, requestId] {
        ZavroJavaDelegate::notifyFailedNotification(name, message, code, requestId);
    });
}

void onUnityVideoComplete(const std::string& zone, bool completed) {
    deliver([zone, completed] { unityVideoComplete(zone, completed); });
}

void onShopInfoGet(const std::string& json) {
    deliver([json] { shopInfoGet(json); });
}

void onBuyItemsSucceed(bool success, int luckyId, int requestId) {
    deliver([success, luckyId, requestId] { buyItemsSucceed(success, luckyId, requestId); });
}

void setUserBag(const std::string& items) {
    deliver([items] { replaceBag(items); });
}

void onUseItemSucceed(bool success, const std::string& items, int requestId) {
    deliver([success, items, requestId] { useItemSucceed(success, items, requestId); });
}

}  // namespace zavro::callnative
