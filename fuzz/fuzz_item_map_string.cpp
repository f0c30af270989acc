// The item map string: the input is the text as the store or the host hands
// it over. Besides surviving any text, the reader must agree with the
// writer (what it read, written and read again, is the same map), the bag
// it refreshes must keep every count in range, and a fresh login must load
// the same bag back from the store; a broken property aborts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "FuzzAccount.h"
#include "engine/base/AutoreleasePool.h"
#include "services/ItemMapString.h"
#include "services/UserBag.h"

using namespace zavro;

namespace {

void fail(const char* property) {
    std::fprintf(stderr, "item map string: %s\n", property);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ItemMap items = itemMapFromString(text);
    if (itemMapFromString(itemMapToString(items)) != items) fail("the written map reads back differently");

    AccountManager* account = fuzz::freshAccount();
    account->refreshUserItem(items);
    ItemMap bag;
    for (const auto& [id, count] : items) {
        const std::int64_t held = account->getItemCount(id);
        if (held < 0 || held > UserBag::kMaxItemCount) fail("a bag count out of range");
        bag.emplace(id, held);
    }
    AccountManager::purgeSharedInstance();
    AccountManager* reloaded = AccountManager::sharedInstance();
    for (const auto& [id, count] : bag) {
        if (reloaded->getItemCount(id) != count) fail("the stored bag loads back differently");
    }
    // Releases the posted objects, as the frame loop does after every frame.
    stage::AutoreleasePool::current().drain();
    return 0;
}
