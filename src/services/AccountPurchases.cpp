// Buying catalogue entries, crediting them and using items.
#include <algorithm>
#include <array>
#include <limits>

#include "data/StringTable.h"
#include "engine/events/NotificationCenter.h"
#include "engine/events/Values.h"
#include "services/AccountManager.h"
#include "services/ItemMapString.h"
#include "services/NotificationNames.h"
#include "services/ZavroJavaDelegate.h"

namespace zavro {

namespace {

// The n-th continue is entry 22 + min(n, 6): entries 23 to 28 for the first
// six, the sixth price from then on; a count below 1 names an entry below
// 23 (22 for 0) like any other n.
constexpr int kLuckyIdBeforeRetries = 22;
constexpr int kPricedRetries = 6;
constexpr std::array<std::int64_t, 5> kRetryCostsWithoutCatalogue = {10, 20, 80, 40, 40};
constexpr std::int64_t kRetryCostOtherwise = 80;

int nextRequestId(int& counter) {
    counter = counter == std::numeric_limits<int>::max() ? 1 : counter + 1;
    return counter;
}

bool paidWithStones(const std::string& type) { return type == "consumable" || type == "immediate"; }
bool soldByHost(const std::string& type) { return type == "exchange" || type == "heavy"; }

void postRequestId(const char* name, int requestId) {
    stage::NotificationCenter::getInstance().postNotification(name, stage::Integer::create(requestId));
}

}  // namespace

bool AccountManager::buyLucky(int luckyId, int& requestId) {
    if (!hasToken()) return false;
    requestId = nextRequestId(buyRequestCounter_);
    const LuckyData* entry = shop_ ? shop_->getLuckyById(luckyId) : nullptr;
    if (!entry) return false;
    if (!soldByHost(entry->type) && getStoneCount() < entry->gemPrice()) {
        const std::string message = StringTable::getString("shop_failed_not_enoungh_stone").value_or("");
        ZavroJavaDelegate::notifyFailedNotification(kBuyItemFailedNotification, message, kBuyItemFailedCode,
                                                    requestId);
        return true;
    }
    if (paidWithStones(entry->type)) {
        addLucky2Bag(luckyId);
        postRequestId(kBuyItemSucceedNotification, requestId);
        return true;
    }
    // The host is told what it sells as a withdrawal: the first content
    // item with its count negated.
    ItemMap request;
    if (!entry->content.empty()) request.emplace(entry->firstItemId(), -entry->firstItemCount());
    return ZavroJavaDelegate::buyItems(bag_->getUserToken(), luckyId, itemMapToString(request), requestId);
}

void AccountManager::addLucky2Bag(int luckyId) {
    const LuckyData* entry = shop_ ? shop_->getLuckyById(luckyId) : nullptr;
    if (!entry || !bag_) return;
    // Copied: the notifications below may reach code that replaces the catalogue.
    const LuckyData bought = *entry;
    if (bought.type != "immediate") addItem(bought.content);
    if (!soldByHost(bought.type)) addItem({{kStoneItemId, -bought.gemPrice()}});
}

bool AccountManager::useItem(const ItemMap& items, int& requestId) {
    if (!hasToken()) return false;
    requestId = nextRequestId(useRequestCounter_);
    consumeItem(items);
    postRequestId(kUseItemSucceedNotification, requestId);
    return true;
}

std::int64_t AccountManager::getRetryCost(int n) const {
    const int luckyId = kLuckyIdBeforeRetries + std::min(n, kPricedRetries);
    if (const LuckyData* entry = shop_ ? shop_->getLuckyById(luckyId) : nullptr) return entry->gemPrice();
    if (n < 1 || n > static_cast<int>(kRetryCostsWithoutCatalogue.size())) return kRetryCostOtherwise;
    return kRetryCostsWithoutCatalogue[static_cast<std::size_t>(n - 1)];
}

}  // namespace zavro
