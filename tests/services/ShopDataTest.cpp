/*
 * Checks how catalogue text becomes a ShopData and how the result is searched. Parsing drops
 * entries without usable content, replaces badly typed members by defaults, clamps numbers to 32
 * bits and swaps in built-in names; if no entry is left, there is no catalogue at all. The tests
 * feed it either the built-in text or small catalogues put together by shopOf(), then walk the
 * entries in order or look them up by lucky id or item id.
 */
#include "services/ShopData.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "services/BuiltInCatalogue.h"

namespace zavro {
namespace {

std::unique_ptr<ShopData> builtIn() { return ShopData::createFromJson(builtInCatalogueText()); }

// A catalogue of the given entry objects.
std::unique_ptr<ShopData> shopOf(const std::string& entries) {
    // The entries are pasted between the brackets as they are, so a caller with several must write
    // the commas between them.
    return ShopData::createFromJson(R"({"shop":[)" + entries + "]}");
}

// The smallest content that makes an entry usable. It has neither a leading nor a trailing comma,
// so the text around it must supply them.
const char kContent[] = R"("content":[{"objectId":"10001","count":1}])";

TEST(ShopData, BuiltInCatalogueHoldsItsEntriesInOrder) {
    struct Row {
        int id;
        const char* name;
        float price;
        const char* description;
        const char* tag;
        const char* type;
        ItemMap content;
        bool isDouble;
    };
    // The rows stand in catalogue order, since the loop below walks both lists side by side.
    const Row rows[] = {
        {4, "高能炮弹", 10, "这里有3个高能炮弹", "short", "consumable", {{10003, 3}}, false},
        {5, "高能炮弹包", 15, "这里有5个高能炮弹", "tall", "consumable", {{10003, 5}}, false},
        {6, "高能炮弹箱", 25, "这里有10个高能炮弹", "grande", "consumable", {{10003, 10}}, false},
        {10, "机关枪", 30, "这里有3个机关枪", "short", "consumable", {{10005, 3}}, false},
        {11, "机关枪包", 45, "这里有5个机关枪", "tall", "consumable", {{10005, 5}}, false},
        {12, "机关枪箱", 85, "这里有10个机关枪", "grande", "consumable", {{10005, 10}}, false},
        {13, "瞄准线", 10, "这里有3个瞄准线", "short", "consumable", {{10001, 3}}, false},
        {14, "瞄准线包", 15, "这里有5个瞄准线", "tall", "consumable", {{10001, 5}}, false},
        {15, "瞄准线箱", 25, "这里有10个瞄准线", "grande", "consumable", {{10001, 10}}, false},
        {16, "解锁关卡", 60, "解锁下一个主题", "short", "immediate", {{10006, 1}}, false},
        {17, "小堆宝石", 2, "这里有20个宝石", "short", "exchange", {{10007, 20}}, true},
        {18, "中堆宝石", 4, "这里有44个宝石", "tall", "exchange", {{10007, 44}}, true},
        {19, "大堆宝石", 6, "这里有72个宝石", "grande", "exchange", {{10007, 72}}, true},
        {20, "小袋宝石", 8, "这里有96个宝石", "xgrande", "exchange", {{10007, 96}}, true},
        {21, "大包宝石", 12, "这里有156个宝石", "xxgrande", "exchange", {{10007, 156}}, true},
        {22, "海量宝石", 30, "这里有420个宝石", "xxxgrande", "exchange", {{10007, 420}}, true},
        {23, "一次复活", 20, "复活", "short", "immediate", {{10008, 1}}, false},
        {24, "二次复活", 20, "复活", "short", "immediate", {{10009, 1}}, false},
        {25, "三次复活", 20, "复活", "short", "immediate", {{10010, 1}}, false},
        {26, "四次复活", 40, "复活", "short", "immediate", {{10011, 1}}, false},
        {27, "五次复活", 40, "复活", "short", "immediate", {{10012, 1}}, false},
        {28, "六次复活", 80, "复活", "short", "immediate", {{10013, 1}}, false},
        {29, "回复体力", 40, "回复体力", "short", "immediate", {{100014, 1}}, false},
        {30, "超值限购礼包", 60, "超值限购礼包", "short", "heavy", {{10001, 10}, {10003, 10}, {10005, 10}}, false},
    };
    std::unique_ptr<ShopData> shop = builtIn();
    ASSERT_NE(shop, nullptr);
    // This has to stop the test on a mismatch: the loop advances the iterator once per row without
    // looking for the end.
    ASSERT_EQ(shop->size(), std::size(rows));
    auto entry = shop->begin();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(entry->luckyId, row.id);
        EXPECT_EQ(entry->name, row.name);
        EXPECT_EQ(entry->price, row.price);
        // Parsing the built-in text leaves the price text empty for each row; only the numeric
        // price is filled.
        EXPECT_EQ(entry->priceText, "");
        EXPECT_EQ(entry->description, row.description);
        EXPECT_EQ(entry->tag, row.tag);
        EXPECT_EQ(entry->type, row.type);
        EXPECT_EQ(entry->content, row.content);
        EXPECT_EQ(entry->isDouble, row.isDouble);
        ++entry;
    }
}

// The cases go from text that does not parse, through a wrong root or "shop" value, to entries
// that are each rejected. An object id must be a string and a count a number; swapping either type
// makes the item unusable, and with it the entry that has no other item.
TEST(ShopData, TextWithoutUsableEntryGivesNoCatalogue) {
    const std::string texts[] = {
        "",
        "not json",
        R"({"shop":[{"id":4,)",
        "[1,2]",
        "{}",
        R"({"shop":{}})",
        R"({"shop":[]})",
        R"({"shop":[1,"x",null,[]]})",
        R"({"shop":[{"id":4,"name":"a"}]})",                        // no content
        R"({"shop":[{"id":4,"content":[]}]})",                      // empty content
        R"({"shop":[{"id":"4",)" + std::string(kContent) + "}]})",  // id not a number
        R"({"shop":[{"id":4,"content":[{"objectId":10001,"count":1}]}]})",
        R"({"shop":[{"id":4,"content":[{"objectId":"10001","count":"1"}]}]})",
        R"({"shop":[{"id":4,"content":{"objectId":"10001","count":1}}]})",
        "{\"shop\":[{\"id\":4,\"name\":\"\xff\"," + std::string(kContent) + "}]}",  // not UTF-8
    };
    for (const std::string& text : texts) EXPECT_EQ(ShopData::createFromJson(text), nullptr) << text;
}

// Only the id and the content have the right type here, which is enough to keep the entry. The
// number 1 for "double" is not taken as true.
TEST(ShopData, MembersOfTheWrongTypeKeepTheirDefaults) {
    std::unique_ptr<ShopData> shop = shopOf(R"({"id":40,"name":5,"price":"9","description":[],"tag":{},)"
                                            R"("type":null,"double":1,)" + std::string(kContent) + "}");
    ASSERT_NE(shop, nullptr);
    const LuckyData& entry = *shop->begin();
    EXPECT_EQ(entry.luckyId, 40);
    EXPECT_EQ(entry.name, "");
    EXPECT_EQ(entry.price, 0.0f);
    EXPECT_EQ(entry.description, "");
    EXPECT_EQ(entry.tag, "");
    EXPECT_EQ(entry.type, "");
    EXPECT_FALSE(entry.isDouble);
}

// Fractions are cut off, so 4.9 becomes 4 and 2.7 becomes 2. Values outside the 32-bit range stop
// at its nearest end, both for JSON numbers and for object ids written as strings: 1e12 gives the
// maximum and -1e30 the minimum.
TEST(ShopData, NumbersNarrowWithoutOverflow) {
    std::unique_ptr<ShopData> shop = shopOf(
        R"({"id":4.9,"content":[{"objectId":"10001","count":2.7}]},)"
        R"({"id":1e12,"content":[{"objectId":"99999999999","count":-1e30}]},)"
        R"({"id":-5,"content":[{"objectId":"-7","count":18446744073709551615}]})");
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->size(), 3u);
    auto entry = shop->begin();
    EXPECT_EQ(entry->luckyId, 4);
    EXPECT_EQ(entry->content, (ItemMap{{10001, 2}}));
    ++entry;
    EXPECT_EQ(entry->luckyId, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(entry->content, (ItemMap{{std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min()}}));
    ++entry;
    EXPECT_EQ(entry->luckyId, -5);
    EXPECT_EQ(entry->content, (ItemMap{{-7, std::numeric_limits<std::int32_t>::max()}}));
}

// Of five items two survive: 5 is no object, the 10001 item has no count, and the second 10003
// does not replace the count 2. Entry 41 is left with no content and is dropped, hence a size of
// 1.
TEST(ShopData, ContentSkipsBadItemsAndKeepsTheFirstCountOfARepeat) {
    std::unique_ptr<ShopData> shop = shopOf(
        R"({"id":40,"content":[{"objectId":"10003","count":2},5,{"objectId":"10001"},)"
        R"({"objectId":"10003","count":9},{"objectId":"10005","count":1}]},{"id":41,"content":[]})");
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->size(), 1u);
    EXPECT_EQ(shop->begin()->content, (ItemMap{{10003, 2}, {10005, 1}}));
}

// Inside the range the name in the text is ignored, even an empty one; outside it, as for 30, 0 or
// -4, the text's name is shown.
TEST(ShopData, LuckyIdsOneToTwentyNineTakeTheBuiltInNames) {
    struct Case {
        int id;
        const char* textName;
        const char* shownName;
    };
    const Case cases[] = {
        {4, "abc", "高能炮弹"}, {1, "", "子弹强化"},   {9, "x", "超级++箱"}, {29, "x", "回复体力"},
        {30, "abc", "abc"},     {0, "zero", "zero"}, {-4, "neg", "neg"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<ShopData> shop = shopOf("{\"id\":" + std::to_string(c.id) + ",\"name\":\"" + c.textName +
                                                "\"," + kContent + "}");
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->begin()->name, c.shownName) << c.id;
    }
    // localize() also works on a plain list of entries. Id 17 starts without a name and receives
    // one, while 31 lies past the range and keeps its own.
    ShopData::Entries entries{LuckyData(17), LuckyData(31)};
    entries[1].name = "kept";
    ShopData::localize(entries);
    EXPECT_EQ(entries[0].name, "小堆宝石");
    EXPECT_EQ(entries[1].name, "kept");
}

TEST(ShopData, LooksUpEntriesByLuckyIdAndItem) {
    std::unique_ptr<ShopData> shop = builtIn();
    ASSERT_NE(shop, nullptr);
    struct MinCase {
        std::int64_t itemId;
        int luckyId;  // 0: none
    };
    // Where several bundles hold an item, the smallest one is expected: 10003 comes as 3, 5 or 10
    // pieces in entries 4, 5 and 6, so 4 wins. The id 100014 has six digits, and 10014 must not
    // match it.
    const MinCase minCases[] = {{10003, 4}, {10009, 24}, {10002, 0}, {10001, 13},
                                {10007, 17}, {10005, 10}, {100014, 29}, {10014, 0}};
    for (const MinCase& c : minCases) {
        const LuckyData* entry = shop->getMinLuckyByItemId(c.itemId);
        EXPECT_EQ(entry ? entry->luckyId : 0, c.luckyId) << c.itemId;
    }
    // Entry 30 holds 10001, 10003 and 10005, and the lowest id stands for the bundle. An unknown
    // lucky id gives 0 rather than an error.
    EXPECT_EQ(shop->getItemIdByLuckyId(30), 10001);
    EXPECT_EQ(shop->getItemIdByLuckyId(16), 10006);
    EXPECT_EQ(shop->getItemIdByLuckyId(99), 0);
    ASSERT_NE(shop->getLuckyById(22), nullptr);
    EXPECT_EQ(shop->getLuckyById(22)->name, "海量宝石");
    EXPECT_EQ(shop->getLuckyById(3), nullptr);
}

// No entry has a price, so the counts decide: 51 and 52 both hold two and the earlier wins, while
// 50 holds three. Entry 53 has a single 10009 but is not chosen for it; it is found under 10008,
// its lowest id.
TEST(ShopData, CheapestBundleOfAnItemPrefersTheEarlierOnATie) {
    std::unique_ptr<ShopData> shop = shopOf(
        R"({"id":50,"content":[{"objectId":"10009","count":3}]},)"
        R"({"id":51,"content":[{"objectId":"10009","count":2}]},)"
        R"({"id":52,"content":[{"objectId":"10009","count":2}]},)"
        R"({"id":53,"content":[{"objectId":"10008","count":1},{"objectId":"10009","count":1}]},)"
        R"({"id":51,"content":[{"objectId":"10001","count":1}]})");
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(shop->getMinLuckyByItemId(10009), nullptr);
    EXPECT_EQ(shop->getMinLuckyByItemId(10009)->luckyId, 51);
    EXPECT_EQ(shop->getMinLuckyByItemId(10008)->luckyId, 53);
    EXPECT_EQ(shop->getItemIdByLuckyId(51), 10009);  // the first entry of a repeated lucky id
}

// The price is cut to whole gems, so 10.9 costs 10 and 0.5 costs nothing. Negative prices and NaN
// give 0, and prices too large for 64 bits give the maximum, since converting such floats directly
// is undefined in C++.
TEST(ShopData, GemPriceTruncatesAndNeverGoesNegative) {
    struct Case {
        float price;
        std::int64_t gems;
    };
    const Case cases[] = {
        {10.0f, 10}, {10.9f, 10}, {0.5f, 0}, {-3.0f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), std::numeric_limits<std::int64_t>::max()},
        {1e30f, std::numeric_limits<std::int64_t>::max()},
    };
    for (const Case& c : cases) {
        LuckyData entry(1);
        // Set directly on the entry because JSON has no way to write NaN or infinity.
        entry.price = c.price;
        EXPECT_EQ(entry.gemPrice(), c.gems) << c.price;
    }
}

}  // namespace
}  // namespace zavro
