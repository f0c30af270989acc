/*
 * Keeps the one account manager and moves the bag between memory and the player's store. Bag
 * changes come down to addItem(), which applies deltas, or refreshUserItem(), which replaces the
 * contents; both post the item notification and then commit bag and token. A login creates the bag
 * and fills it from the stored text through the same refresh, so loading is announced and written
 * back too.
 */
#include "services/AccountManager.h"

#include <limits>

#include "engine/events/NotificationCenter.h"
#include "progress/SharedUserStore.h"
#include "progress/UserDefaultsDataManager.h"
#include "services/ItemMapString.h"
#include "services/JsonFields.h"
#include "services/NotificationNames.h"
#include "services/ZavroJavaDelegate.h"

namespace zavro {

namespace {

using Json = nlohmann::json;

std::unique_ptr<AccountManager>& instance() {
    // Built on first use, so the initialisation order of statics does not matter.
    static std::unique_ptr<AccountManager> manager;
    return manager;
}

UserDefaultsDataManager& userDefaults() { return sharedUserStore(); }

void postItemAmountChange() {
    stage::NotificationCenter::getInstance().postNotification(kItemAmountChangeNotification);
}

}  // namespace

AccountManager* AccountManager::sharedInstance() {
    if (!instance()) instance().reset(new AccountManager());
    // Checked apart from the instance because clearAccount() drops only the bag; the catalogue and
    // the check-in result stay held across the new guest login.
    if (!instance()->bag_) instance()->guestLogin();
    return instance().get();
}

void AccountManager::purgeSharedInstance() { instance().reset(); }

AccountManager::~AccountManager() = default;

bool AccountManager::getUserToken(std::string& token) const {
    if (!bag_) return false;
    token = bag_->getUserToken();
    return true;
}

bool AccountManager::guestLogin() {
    if (!bag_) initUserAccount(kGuestAccount, kGuestAccount);
    return true;
}

void AccountManager::initUserAccount(const std::string& token, const std::string& name) {
    // Set before the refresh, whose notification can lead a listener back into sharedInstance();
    // finding a bag there, it starts no second login.
    bag_ = std::make_unique<UserBag>(token);
    bag_->setUserName(name);
    refreshUserBagOffline();
    commitUserBagOffline();
}

void AccountManager::clearAccount() { bag_.reset(); }

void AccountManager::logout() {
    if (hasNonGuestUser()) clearAccount();
    ZavroJavaDelegate::weiboLogout();
}

bool AccountManager::initShop(std::string_view json) {
    shop_ = ShopData::createFromJson(json);
    return shop_ != nullptr;
}

std::int64_t AccountManager::getItemCount(std::int64_t id) const { return bag_ ? bag_->getItemCount(id) : 0; }

void AccountManager::addItem(const ItemMap& items) {
    if (!bag_ || items.empty()) return;
    for (const auto& [id, delta] : items) bag_->addItem(id, delta);
    postItemAmountChange();
    commitUserBagOffline();
}

// Using 3 of an item becomes a delta of -3; an empty map or a missing account is then stopped by
// addItem().
void AccountManager::consumeItem(const ItemMap& items) {
    constexpr std::int64_t kLowest = std::numeric_limits<std::int64_t>::min();
    ItemMap negated;
    // The lowest count has no negation; the bag saturates deltas anyway.
    for (const auto& [id, count] : items) {
        negated.emplace(id, count == kLowest ? std::numeric_limits<std::int64_t>::max() : -count);
    }
    addItem(negated);
}

bool AccountManager::refreshUserItem(const ItemMap& items) {
    if (!bag_) return false;
    bag_->refreshItems(items);
    postItemAmountChange();
    commitUserBagOffline();
    return true;
}

std::string AccountManager::itemMap2String(const ItemMap& items) { return itemMapToString(items); }

ItemMap AccountManager::itemString2Map(std::string_view text) { return itemMapFromString(text); }

void AccountManager::refreshUserBagOffline() {
    std::string stored;
    userDefaults().getBagString(stored);
    refreshUserItem(itemMapFromString(stored));
}

void AccountManager::commitUserBagOffline() {
    // Needed even after the callers' own checks: listeners run before the commit and may have
    // dropped the account.
    if (!bag_) return;
    userDefaults().setBagString(itemMapToString(bag_->getItemMap()));
    userDefaults().setZavroToken(bag_->getUserToken());
}

void AccountManager::syncBagFromJson(std::string_view json) {
    const Json root = parseJsonText(json);
    const Json* remaining = findMember(root, "itemsRemaining");
    if (!remaining || !remaining->is_array()) return;
    ItemMap items;
    for (const Json& element : *remaining) {
        // Elements that give no item are skipped, and the first of two with the same id wins.
        if (auto item = itemOfJson(element)) items.emplace(item->first, item->second);
    }
    // A refresh replaces everything, so an empty map would clear the whole bag.
    if (!items.empty()) refreshUserItem(items);
}

}  // namespace zavro
