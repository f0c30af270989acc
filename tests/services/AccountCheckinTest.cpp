// The daily check-in on the local date, and check-in results from the host.
#include <gtest/gtest.h>

#include <cstdlib>

#include "AccountFixture.h"
#include "engine/store/KeyValueStore.h"
#include "app/GameManager.h"
#include "progress/StoredKeys.h"
#include "progress/UserDefaultsDataManager.h"
#include "services/AccountManager.h"
#include "services/CheckinText.h"

namespace zavro::test {
namespace {

using Notes = std::vector<std::string>;

// Runs check-ins for an account with an empty bag and compares the result, the stored combo, the
// stored bag text and the notifications. Rows of days are cumulative: the bag given for a day
// includes what the earlier days earned.
class AccountCheckinTest : public AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        account().refreshUserItem({});
        // Emptying the bag may post notifications of its own; taking them here leaves the list
        // clear for the first check-in.
        takeNotifications();
    }
    static AccountManager& account() { return *AccountManager::sharedInstance(); }
    static UserDefaultsDataManager& userDefaults() {
        return *GameManager::sharedManager()->getUserDefaultsDataManager();
    }

    struct Day {
        int year, month, day;
        bool success;
        int combo;
        const char* bag;  // after the check-in
    };
    void checkInOn(const Day& d) {
        SCOPED_TRACE(std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day));
        setLocalDate(d.year, d.month, d.day);
        ASSERT_TRUE(account().checkIn());
        const CheckinData* data = account().getCheckinData();
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->getSuccess(), d.success);
        EXPECT_EQ(data->getHit(), d.combo);
        EXPECT_EQ(data->getCurTime(), static_cast<double>(now));
        EXPECT_EQ(userDefaults().getCheckinCombo(), d.combo);
        EXPECT_EQ(storedText(kUserBagKey), d.bag);
        Notes expected{"SIGN_IN_SUCCEED"};
        // An earned reward posts the item change before the sign-in note; a repeated check-in
        // posts the note alone.
        if (d.success) expected.insert(expected.begin(), "ITEM_AMOUNT_CHANGE");
        EXPECT_EQ(takeNotifications(), expected);
    }
};

TEST_F(AccountCheckinTest, FiveConsecutiveDaysRunTheCycleThenItStartsAgain) {
    // Days 1 and 3 earn 10001, days 2 and 4 earn 10003, day 5 earns 10005. The sixth date is day 1
    // again, which raises 10001 from 2 to 3.
    const Day days[] = {
        {2024, 3, 10, true, 1, "10001=1&"},
        {2024, 3, 11, true, 2, "10001=1&10003=1&"},
        {2024, 3, 12, true, 3, "10001=2&10003=1&"},
        {2024, 3, 13, true, 4, "10001=2&10003=2&"},
        {2024, 3, 14, true, 5, "10001=2&10003=2&10005=1&"},
        {2024, 3, 15, true, 1, "10001=3&10003=2&10005=1&"},
    };
    for (const Day& d : days) checkInOn(d);
}

TEST_F(AccountCheckinTest, AMissedDayStartsTheCycleAgain) {
    // 12 March is left out, so 13 March starts at day 1 although the day before the gap was day 2.
    const Day days[] = {
        {2024, 3, 10, true, 1, "10001=1&"},
        {2024, 3, 11, true, 2, "10001=1&10003=1&"},
        {2024, 3, 13, true, 1, "10001=2&10003=1&"},
        {2024, 3, 14, true, 2, "10001=2&10003=2&"},
    };
    for (const Day& d : days) checkInOn(d);
}

TEST_F(AccountCheckinTest, TheSecondCheckinOfADayEarnsNothing) {
    // The repeat on 11 March keeps the combo at 2 and the bag unchanged, and 12 March still goes
    // on to 3.
    const Day days[] = {
        {2024, 3, 10, true, 1, "10001=1&"},
        {2024, 3, 11, true, 2, "10001=1&10003=1&"},
        {2024, 3, 11, false, 2, "10001=1&10003=1&"},
        {2024, 3, 12, true, 3, "10001=2&10003=1&"},
    };
    for (const Day& d : days) checkInOn(d);
}

TEST_F(AccountCheckinTest, TheCycleRunsOnAcrossTheTurnOfTheYear) {
    // 31 December followed by 1 January counts as consecutive both times; a day number within the
    // year alone would jump from 365 or 366 to 1.
    const Day days[] = {
        {2023, 12, 30, true, 1, "10001=1&"},
        {2023, 12, 31, true, 2, "10001=1&10003=1&"},
        {2024, 1, 1, true, 3, "10001=2&10003=1&"},
        {2024, 12, 31, true, 1, "10001=3&10003=1&"},  // a leap year of 366 days later
        {2025, 1, 1, true, 2, "10001=3&10003=2&"},
    };
    for (const Day& d : days) checkInOn(d);
}

TEST_F(AccountCheckinTest, TheDayIsTheLocalOne) {
    // POSIX counts the offset westwards, hence the minus for a zone east of UTC; tzset() makes the
    // change take effect.
    setenv("TZ", "XST-10", 1);  // ten hours east of UTC
    tzset();
    now = 1'710'077'400;  // 2024-03-10 13:30 UTC, 23:30 local
    account().checkIn();
    // It is now 00:30 on 11 March locally but 14:30 on 10 March in UTC. Counted by UTC, the second
    // check-in would earn nothing and stay at 1.
    now += 3600;  // the same UTC day, the next local one
    account().checkIn();
    ASSERT_NE(account().getCheckinData(), nullptr);
    EXPECT_TRUE(account().getCheckinData()->getSuccess());
    EXPECT_EQ(account().getCheckinData()->getHit(), 2);
}

TEST_F(AccountCheckinTest, AStoredComboOutOfRangeStillGivesADayOfTheCycle) {
    struct Case {
        std::int64_t storedCombo;
        int combo;
    };
    // The next day is the remainder by 5, taken as non-negative, plus 1: 2147483647 leaves 2 and
    // gives 3, -7 leaves 3 and gives 4, 5 leaves 0 and gives 1. The third value does not fit in 32
    // bits; its 3 does not follow from the full number, which by the same rule would give 4.
    const Case cases[] = {{2'147'483'647, 3}, {-7, 4}, {-123'456'789'012, 3}, {5, 1}};
    setLocalDate(2024, 3, 10);
    for (const Case& c : cases) {
        account().checkIn();  // today's number is now the stored last day
        // Moving the last day back by one makes today the next day of the cycle. Both values are
        // written straight to the store, past the manager.
        stage::KeyValueStore::getInstance().setInteger(kLastCheckinDayKey, userDefaults().getLastCheckinDay() - 1);
        stage::KeyValueStore::getInstance().setInteger(kCheckinComboKey, c.storedCombo);
        account().checkIn();
        ASSERT_NE(account().getCheckinData(), nullptr);
        EXPECT_TRUE(account().getCheckinData()->getSuccess());
        EXPECT_EQ(account().getCheckinData()->getHit(), c.combo) << c.storedCombo;
    }
}

TEST_F(AccountCheckinTest, OnlyAFiveDayResultIsAdoptedAndOnlyAnEarnedOneCredits) {
    ASSERT_TRUE(account().setCheckinData(localCheckinText(true, 1.0e12, 5)));
    EXPECT_EQ(storedText(kUserBagKey), "10005=1&");
    const CheckinData* held = account().getCheckinData();

    // In turn: no JSON, an error code, four days of rewards and six; the cycle has five.
    const std::string rejected[] = {
        "nonsense",
        R"({"code":500,"success":true,"days":1,"bonus":[[],[],[],[],[]]})",
        R"({"success":true,"days":1,"bonus":[[{"objectId":"10001","count":1}],[],[],[]]})",
        R"({"success":true,"days":1,"bonus":[[],[],[],[],[],[]]})",
    };
    for (const std::string& text : rejected) {
        EXPECT_FALSE(account().setCheckinData(text)) << text;
        // The address is compared: a refused text leaves the earlier result object in place.
        EXPECT_EQ(account().getCheckinData(), held);
    }
    struct Accepted {
        const char* text;
        const char* bag;
    };
    // The first four replace the held result but credit nothing: not earned, a day above the
    // cycle, a day far below it, a day without rewards. The last credits day 2, where the first
    // entry for 10003 wins, giving 2 and not 9 or 11.
    const Accepted accepted[] = {
        {R"({"success":false,"days":1,"bonus":[[{"objectId":"10001","count":1}],[],[],[],[]]})", "10005=1&"},
        {R"({"success":true,"days":6,"bonus":[[{"objectId":"10001","count":1}],[],[],[],[]]})", "10005=1&"},
        {R"({"success":true,"days":-2147483648,"bonus":[[],[],[],[],[]]})", "10005=1&"},
        {R"({"success":true,"days":2,"bonus":[[],[],[],[],[]]})", "10005=1&"},
        {R"({"success":true,"days":2,"bonus":[[],[{"objectId":"10003","count":2},)"
         R"({"objectId":"10007","count":5},{"objectId":"10003","count":9}],[],[],[]]})",
         "10003=2&10005=1&10007=5&"},
    };
    for (const Accepted& a : accepted) {
        EXPECT_TRUE(account().setCheckinData(a.text)) << a.text;
        EXPECT_NE(account().getCheckinData(), held);
        held = account().getCheckinData();
        EXPECT_EQ(storedText(kUserBagKey), a.bag) << a.text;
    }
}

}  // namespace
}  // namespace zavro::test
