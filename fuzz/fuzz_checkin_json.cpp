// The check-in JSON: the input is a check-in answer, read as a check-in
// result, adopted by the account (which credits the day's reward) and read
// for the bag a server check-in carries, as a host's sign-in is.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "FuzzAccount.h"
#include "engine/base/AutoreleasePool.h"
#include "services/CheckinData.h"

using namespace zavro;

namespace {

void readAll(const CheckinData& checkin) {
    (void)checkin.getSuccess();
    (void)checkin.getHit();
    (void)checkin.getCurTime();
    for (int day = -1; day <= checkin.getTotal(); ++day) {
        for (const RewardInfo& reward : checkin.getReward(day)) (void)reward;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    AccountManager* account = fuzz::freshAccount();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (std::unique_ptr<CheckinData> checkin = CheckinData::createWithJsonStr(text)) readAll(*checkin);
    if (account->setCheckinData(text)) readAll(*account->getCheckinData());
    account->syncBagFromJson(text);
    // Releases the posted objects, as the frame loop does after every frame.
    stage::AutoreleasePool::current().drain();
    return 0;
}
