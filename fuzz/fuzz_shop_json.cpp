// The shop catalogue JSON: the input is a catalogue text, loaded as the host
// or the launch loads one, then asked what the screens ask of it and bought
// from, entry by entry, with a bag that can pay every local price. The
// catalogue's promises are checked on the way (every entry has content,
// every look-up finds what it names); a broken one aborts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "FuzzAccount.h"
#include "engine/base/AutoreleasePool.h"
#include "services/ShopData.h"

using namespace zavro;

namespace {

// The items the screens look catalogue entries up by.
constexpr std::int64_t kNamedItems[] = {10001, 10003, 10005, 10006, 10007, 10009, 10013, 100014};
// Lucky ids the screens buy by number, whatever the catalogue holds.
constexpr int kNamedLuckies[] = {16, 17, 23, 28, 29, 30};
// Purchases per input: enough to pass every type of entry.
constexpr std::size_t kMostPurchases = 8;
constexpr int kMostRetries = 8;

void fail(const char* promise) {
    std::fprintf(stderr, "shop catalogue: %s\n", promise);
    std::abort();
}

void query(const ShopData& shop) {
    for (const LuckyData& entry : shop) {
        if (entry.content.empty()) fail("an entry without content");
        if (!shop.getLuckyById(entry.luckyId)) fail("an entry its own id does not find");
        const LuckyData* cheapest = shop.getMinLuckyByItemId(entry.firstItemId());
        if (!cheapest || cheapest->firstItemId() != entry.firstItemId()) fail("no entry for a first item");
        (void)shop.getItemIdByLuckyId(entry.luckyId);
        (void)entry.gemPrice();
    }
    for (std::int64_t item : kNamedItems) (void)shop.getMinLuckyByItemId(item);
}

// Ids first: a purchase may reach code that replaces the catalogue.
std::vector<int> luckiesToBuy(const ShopData& shop) {
    std::vector<int> ids(std::begin(kNamedLuckies), std::end(kNamedLuckies));
    for (const LuckyData& entry : shop) {
        if (ids.size() == std::size(kNamedLuckies) + kMostPurchases) break;
        ids.push_back(entry.luckyId);
    }
    return ids;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    AccountManager* account = fuzz::freshAccount();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (account->initShop(text)) {
        query(*account->getShopData());
        for (int id : luckiesToBuy(*account->getShopData())) {
            int requestId = 0;
            (void)account->buyLucky(id, requestId);
            account->addLucky2Bag(id);
        }
    }
    for (int n = -1; n <= kMostRetries; ++n) (void)account->getRetryCost(n);
    (void)account->getStoneCount();
    // Releases the posted objects, as the frame loop does after every frame.
    stage::AutoreleasePool::current().drain();
    return 0;
}
