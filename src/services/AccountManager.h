#pragma once
// AccountManager: the process-wide owner of what the player has and is
// offered: the account with its bag, the shop catalogue and the latest
// check-in. There is always an account while the game runs: every
// sharedInstance() call finds one, logging the guest in when none is held.
// Every account loads and stores the same bag in the player's store, so
// guest and host logins share one local bag.
//
// Changes of the bag are announced by "ITEM_AMOUNT_CHANGE_NOTIFICATION";
// purchases, item use and check-ins by the notifications named where they
// are made. Entries the host sells are bought through ZavroJavaDelegate and
// credited when the host answers. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "services/CheckinData.h"
#include "services/ItemMap.h"
#include "services/ShopData.h"
#include "services/UserBag.h"

namespace zavro {

class AccountManager {
public:
    static constexpr char kGuestAccount[] = "guest_acct";

    static AccountManager* sharedInstance();
    // Destroys the instance (tests and tools that start over).
    static void purgeSharedInstance();
    ~AccountManager();

    // Both true while an account is held; the guest counts.
    bool isLogin() const { return bag_ != nullptr; }
    bool hasNonGuestUser() const { return bag_ != nullptr; }
    // False, leaving token alone, without an account.
    bool getUserToken(std::string& token) const;

    bool guestLogin();
    // A new account in place of the held one, with the stored bag loaded
    // into it; bag and token are stored back at once.
    void initUserAccount(const std::string& token, const std::string& name);
    void clearAccount();
    // Drops the account and asks the host to log out of the microblog.
    void logout();

    // Replaces the catalogue when the text gives one; false (no catalogue
    // held) when it does not.
    bool initShop(std::string_view json);
    const ShopData* getShopData() const { return shop_.get(); }
    const CheckinData* getCheckinData() const { return checkin_.get(); }

    // 0 without an account.
    std::int64_t getItemCount(std::int64_t id) const;
    std::int64_t getStoneCount() const { return getItemCount(kStoneItemId); }

    // Applies the counts as deltas, announces the change once and stores
    // the bag; nothing without an account or for an empty map.
    void addItem(const ItemMap& items);
    void consumeItem(const ItemMap& items);
    // The bag then holds exactly these items; false without an account.
    bool refreshUserItem(const ItemMap& items);
    static std::string itemMap2String(const ItemMap& items);
    static ItemMap itemString2Map(std::string_view text);
    void refreshUserBagOffline();
    void commitUserBagOffline();
    // Replaces the bag with the "itemsRemaining" of a server check-in;
    // unchanged for bad JSON or an absent or empty list.
    void syncBagFromJson(std::string_view json);

    // Buys one catalogue entry under a fresh request id. Entries paid with
    // gems are settled before this returns, with a succeed or failed
    // notification; the others are handed to the host, whose answer comes
    // later. False, with no notification, without an account, for an entry
    // the catalogue does not hold, or when the host cannot be reached.
    bool buyLucky(int luckyId, int& requestId);
    // Credits a bought entry: its content and, for the entries paid with
    // gems, its price. Nothing for an unknown entry.
    void addLucky2Bag(int luckyId);
    // Takes the items from the bag under a fresh request id and announces
    // "USE_ITEM_SUCCEED_NOTIFICATION" with it; false without an account.
    bool useItem(const ItemMap& items, int& requestId);
    // The gem price of the n-th continue after a failed level (n from 1).
    std::int64_t getRetryCost(int n) const;

    // The daily check-in on the local date, crediting the day's reward the
    // first time of a day; announces "SIGN_IN_SUCCEED_NOTIFICATION" always.
    bool checkIn();
    // Adopts a check-in result holding five days and credits its day's
    // reward when it was earned; false, keeping the held result, otherwise.
    bool setCheckinData(std::string_view json);

private:
    AccountManager() = default;
    bool hasToken() const { return bag_ && !bag_->getUserToken().empty(); }

    std::unique_ptr<UserBag> bag_;
    std::unique_ptr<ShopData> shop_;
    std::unique_ptr<CheckinData> checkin_;
    int useRequestCounter_ = 0;
    int buyRequestCounter_ = 0;
};

}  // namespace zavro
