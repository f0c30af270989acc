#pragma once
// A fixture for the account manager: a fresh store in a temp directory, no
// data files, a clock and a time zone the test sets, a host the test may
// install, and a record of the account notifications in the order posted.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "services/HostBridge.h"
#include "support/TempAssetRoot.h"
#include "support/TimeZone.h"

namespace zavro::test {

// What the game asked the host to do.
struct HostCalls {
    struct Purchase {
        std::string token;
        int luckyId;
        std::string items;
        int requestId;
    };
    std::vector<Purchase> purchases;
    int logouts = 0;
    bool answer = true;  // what the host's calls return
};

class AccountFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Installs a host that records into hostCalls.
    void installRecordingHost();
    // The stored text under a plain store key; nothing when absent.
    static std::optional<std::string> storedText(const std::string& key);
    // Moves the clock to noon (local time) of that date.
    void setLocalDate(int year, int month, int day);
    // Posted notifications as "NAME" or "NAME payload".
    std::vector<std::string> takeNotifications();

    long now = 1'700'000'000;
    HostCalls hostCalls;

private:
    void record(const std::string& name, stage::Ref* object);
    void onItemAmountChange(stage::Ref* object) { record("ITEM_AMOUNT_CHANGE", object); }
    void onBuySucceed(stage::Ref* object) { record("BUY_ITEM_SUCCEED", object); }
    void onBuyFailed(stage::Ref* object) { record("BUY_ITEM_FAILED", object); }
    void onUseSucceed(stage::Ref* object) { record("USE_ITEM_SUCCEED", object); }
    void onSignInSucceed(stage::Ref* object) { record("SIGN_IN_SUCCEED", object); }

    TempAssetRoot assets_;  // no data files
    std::optional<TimeZone> utc_;  // while the test runs
    std::vector<std::string> notifications_;
};

}  // namespace zavro::test
