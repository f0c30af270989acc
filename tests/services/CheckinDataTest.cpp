/*
 * Checks that check-in answers are parsed the same way whether the server sent them or the device
 * wrote them. Texts go through createWithJsonStr, which yields either an object or null, and the
 * getters are then compared; localCheckinText supplies the device's form. Error answers give null,
 * while missing or mistyped members leave defaults in an object that still exists.
 */
#include "services/CheckinData.h"

#include <gtest/gtest.h>

#include "services/CheckinText.h"

namespace zavro {
namespace {

TEST(CheckinData, ReadsAServerCheckinAnswer) {
    std::unique_ptr<CheckinData> data = CheckinData::createWithJsonStr(
        R"({"success":true,"curTime":1700000000000,"days":3,"itemsRemaining":[],)"
        R"("bonus":[[{"objectId":"10001","count":1},{"objectId":"10003","count":2}],)"
        R"([],[{"objectId":"10005","count":4},{"objectId":10001,"count":1}],"skipped",[{"count":1}]]})");
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->getSuccess());
    // The text carries milliseconds and the getter gives seconds, hence the division by 1000.
    EXPECT_EQ(data->getCurTime(), 1'700'000'000.0);
    EXPECT_EQ(data->getHit(), 3);
    // Five elements give four days: the string "skipped" is not a list and takes no index, so the
    // list after it becomes day 3. That day is empty because its one reward has no objectId.
    ASSERT_EQ(data->getTotal(), 4);
    EXPECT_EQ(data->getReward(0), (RewardList{{10001, 1}, {10003, 2}}));
    EXPECT_EQ(data->getReward(1), RewardList{});
    // The second reward is dropped since its objectId is a number and not a string.
    EXPECT_EQ(data->getReward(2), (RewardList{{10005, 4}}));
    EXPECT_EQ(data->getReward(3), RewardList{});
    EXPECT_EQ(data->getReward(4), RewardList{});
    // An index outside the days, negative or too large, gives an empty list.
    EXPECT_EQ(data->getReward(-1), RewardList{});
}

TEST(CheckinData, ReadsTheDevicesOwnCheckinText) {
    std::unique_ptr<CheckinData> data = CheckinData::createWithJsonStr(localCheckinText(false, 1.5e12, 4));
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(data->getSuccess());
    EXPECT_EQ(data->getCurTime(), 1.5e9);
    EXPECT_EQ(data->getHit(), 4);
    ASSERT_EQ(data->getTotal(), 5);
    const int firstItems[] = {10001, 10003, 10001, 10003, 10005};
    for (int day = 0; day < 5; ++day) EXPECT_EQ(data->getReward(day), (RewardList{{firstItems[day], 1}}));
    EXPECT_EQ(data->getReward(5), RewardList{});
}

TEST(CheckinData, TheDeviceWritesItsCheckinInTheServersForm) {
    // Compared as exact text, so member order and the six decimals of curTime are part of what is
    // checked.
    EXPECT_EQ(localCheckinText(true, 1'700'000'000'000.0, 1),
              R"({"success":true,"curTime":1700000000000.000000,"days":1,"bonus":[[{"objectId":"10001","count":1}],)"
              R"([{"objectId":"10003","count":1}],[{"objectId":"10001","count":1}],)"
              R"([{"objectId":"10003","count":1}],[{"objectId":"10005","count":1}]]})");
}

TEST(CheckinData, ErrorAnswersAndBadTextGiveNothing) {
    // A numeric code marks an error whatever its value: 0 is refused like 401, even beside a
    // success of true.
    const char* texts[] = {"", "{", "nonsense", R"({"code":401,"success":true})", R"({"code":0})"};
    for (const char* text : texts) EXPECT_EQ(CheckinData::createWithJsonStr(text), nullptr) << text;
}

TEST(CheckinData, MissingOrMistypedMembersKeepTheDefaults) {
    struct Case {
        const char* text;
        bool success;
        double curTime;
        int hit;
        int total;
    };
    // A code given as a string is ignored, so that text still yields an object. Days are
    // truncated, 2.9 to 2, and 1e20 is held at the largest int. A curTime of -2000 becomes -2.0
    // seconds, and two empty lists still count as two days.
    const Case cases[] = {
        {"{}", false, 0.0, 0, 0},
        {"[]", false, 0.0, 0, 0},
        {R"({"code":"401","success":"yes","curTime":"1","days":"2","bonus":{}})", false, 0.0, 0, 0},
        {R"({"days":2.9,"curTime":-2000,"bonus":[[],[]]})", false, -2.0, 2, 2},
        {R"({"days":1e20})", false, 0.0, 2147483647, 0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CheckinData> data = CheckinData::createWithJsonStr(c.text);
        ASSERT_NE(data, nullptr) << c.text;
        EXPECT_EQ(data->getSuccess(), c.success) << c.text;
        EXPECT_EQ(data->getCurTime(), c.curTime) << c.text;
        EXPECT_EQ(data->getHit(), c.hit) << c.text;
        EXPECT_EQ(data->getTotal(), c.total) << c.text;
    }
}

}  // namespace
}  // namespace zavro
