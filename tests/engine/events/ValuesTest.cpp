/*
 * Checks boxed values and the integer-keyed dictionary that stores them, mainly for who owns what.
 * Objects made through create start with one reference that belongs to the autorelease pool, and
 * the dictionary adds a reference of its own for what it stores. The fixture drains the pool
 * before and after each test, so pool sizes and destruction can be checked exactly. Probes made
 * with new stay outside the pool and show the moment the last reference goes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/events/IntDictionary.h"
#include "engine/events/Values.h"

namespace stage {
namespace {

class Probe : public Ref {
public:
    // Keeps the pointer and writes through it on destruction, so the flag has to outlive the
    // probe.
    explicit Probe(bool* destroyed) : destroyed_(destroyed) {}
    ~Probe() override { *destroyed_ = true; }

private:
    bool* destroyed_;
};

class ValuesTest : public ::testing::Test {
protected:
    // Starts from an empty pool; the size check in the first test counts everything in it.
    void SetUp() override { AutoreleasePool::current().drain(); }
    void TearDown() override { AutoreleasePool::current().drain(); }
};

TEST_F(ValuesTest, BoxesHoldTheirValueAndBelongToThePool) {
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    Integer* low = Integer::create(kMin);
    Integer* high = Integer::create(kMax);
    Boolean* yes = Boolean::create(true);
    // The explicit length keeps the zero byte in the middle. Built from the literal alone, the
    // string would end after "a".
    String* text = String::create(std::string("a\0b", 3));

    EXPECT_EQ(low->getValue(), kMin);
    EXPECT_EQ(high->getValue(), kMax);
    EXPECT_TRUE(yes->getValue());
    EXPECT_FALSE(Boolean::create(false)->getValue());
    EXPECT_EQ(text->getValue(), std::string("a\0b", 3));
    for (Ref* box : std::vector<Ref*>{low, high, yes, text}) {
        EXPECT_EQ(box->getReferenceCount(), 1u);
        EXPECT_TRUE(AutoreleasePool::current().contains(box));
    }
    // Four named boxes plus the temporary false box, which stays in the pool although nothing
    // points to it any more.
    EXPECT_EQ(AutoreleasePool::current().size(), 5u);
}

TEST_F(ValuesTest, DictionaryKeepsKeysInAscendingOrder) {
    IntDictionary* dict = IntDictionary::create();
    // The second 5 replaces the first, so five calls leave four keys.
    for (std::int64_t key : {5, -3, 900, 0, 5}) dict->set(key, Integer::create(key));

    EXPECT_EQ(dict->count(), 4u);
    EXPECT_EQ(dict->keys(), (std::vector<std::int64_t>{-3, 0, 5, 900}));
    EXPECT_TRUE(dict->remove(0));
    EXPECT_FALSE(dict->remove(0));
    EXPECT_EQ(dict->get(0), nullptr);
    // Storing null erases the key instead of keeping an empty entry, which leaves -3 and 900.
    dict->set(5, nullptr);
    EXPECT_EQ(dict->keys(), (std::vector<std::int64_t>{-3, 900}));
}

TEST_F(ValuesTest, TypedGettersFallBackOnAbsentOrForeignValues) {
    IntDictionary* dict = IntDictionary::create();
    dict->set(1, Integer::create(-42));
    dict->set(2, String::create("text"));
    dict->set(3, Boolean::create(true));
    // A nested dictionary is a legal value too, but both getters treat it as foreign and return
    // the fallback.
    dict->set(4, IntDictionary::create());

    struct Case {
        std::int64_t key;
        std::int64_t integer;
        std::string text;
    };
    // Values are not converted: the boolean under key 3 gives the fallback 7 and not 1, and the
    // number under key 1 gives "none" rather than its digits. Key 99 is absent and falls back in
    // the same way.
    const Case cases[] = {
        {1, -42, "none"}, {2, 7, "text"}, {3, 7, "none"}, {4, 7, "none"}, {99, 7, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(dict->getInteger(c.key, 7), c.integer);
        EXPECT_EQ(dict->getString(c.key, "none"), c.text);
    }
    EXPECT_EQ(dict->getInteger(99), 0);
    EXPECT_EQ(dict->getString(99), "");
}

TEST_F(ValuesTest, DictionaryRetainsItsValuesAndReleasesThemAll) {
    bool keptDestroyed = false, replacedDestroyed = false, removedDestroyed = false;
    auto* kept = new Probe(&keptDestroyed);
    auto* replaced = new Probe(&replacedDestroyed);
    auto* removed = new Probe(&removedDestroyed);
    IntDictionary* dict = IntDictionary::create();
    dict->set(1, kept);
    dict->set(1, kept);  // storing the same object again must not drop it
    dict->set(2, replaced);
    dict->set(3, removed);
    for (Probe* p : {kept, replaced, removed}) {
        // One reference from new and one from the dictionary. Storing the first probe twice must
        // not raise its count to 3. After the release the dictionary is the only owner, so
        // dropping an entry destroys its probe.
        EXPECT_EQ(p->getReferenceCount(), 2u);
        p->release();
    }

    // Overwriting gives up the old value at once, without waiting for the pool.
    dict->set(2, Integer::create(0));
    EXPECT_TRUE(replacedDestroyed);
    dict->remove(3);
    EXPECT_TRUE(removedDestroyed);
    EXPECT_FALSE(keptDestroyed);
    EXPECT_EQ(kept->getReferenceCount(), 1u);

    AutoreleasePool::current().drain();  // the dictionary goes, and with it the rest
    EXPECT_TRUE(keptDestroyed);
}

}  // namespace
}  // namespace stage
