/*
 * Checks that KeyValueStore keeps typed values in a file, converts between types on reading, and
 * has written a value by the time the setter returns. Entries are listed as a type name and a
 * text, and reading across types follows that text: true reads as "1", and a text reads as the
 * number it starts with. A default matters only while the key is absent. To show that values
 * persist, the cases end one store, or the process that holds it, and open another on the same
 * path.
 */
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <limits>

#include "support/TempDir.h"

namespace stage {
namespace {

using zavro::test::TempDir;

using Entry = KeyValueStore::Entry;

class KeyValueStoreTest : public ::testing::Test {
protected:
    // Must stay above file, whose initialiser calls it; members are initialised in the order they
    // are declared.
    TempDir dir;
    std::string file = dir.file("settings.db");
};

TEST_F(KeyValueStoreTest, ValuesOfEveryTypeSurviveReopening) {
    // The length is given because a plain literal would end at the NUL and leave only "a".
    const std::string nul("a\0b", 3);
    // The quote would end a string inside an SQL statement, so this key comes back only if keys
    // are handled as data and not as part of the statement.
    const std::string hostileKey = "k'); DROP TABLE settings; --";
    {
        // The inner scope closes this store, so the one below reads from the file.
        KeyValueStore store(file);
        store.setBool("on", true);
        store.setBool("off", false);
        store.setInteger("max", std::numeric_limits<int64_t>::max());
        store.setInteger("min", std::numeric_limits<int64_t>::min());
        store.setString("utf8", "\xe5\xa4\xa9\xe7\xa9\xba \xf0\x9f\x92\xa3");
        store.setString(nul, nul);
        store.setString(hostileKey, "x");
        store.setString("empty", "");
        store.setInteger("replaced", 1);
        // The later write replaces the type as well as the value. Ten writes to nine different
        // keys therefore leave nine entries.
        store.setString("replaced", "now text");
    }
    KeyValueStore store(file);
    EXPECT_TRUE(store.setAsideFile().empty());
    EXPECT_TRUE(store.getBool("on"));
    // The default is the opposite of the stored value, so a key wrongly taken as absent would
    // show.
    EXPECT_FALSE(store.getBool("off", true));
    EXPECT_EQ(store.getInteger("max"), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(store.getInteger("min"), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(store.getString("utf8"), "\xe5\xa4\xa9\xe7\xa9\xba \xf0\x9f\x92\xa3");
    EXPECT_EQ(store.getString(nul), nul);
    EXPECT_EQ(store.getString(hostileKey), "x");
    EXPECT_TRUE(store.hasKey("empty"));
    EXPECT_EQ(store.getString("empty", "default"), "");
    EXPECT_EQ(store.getString("replaced"), "now text");
    EXPECT_EQ(store.entries().size(), 9u);
}

TEST_F(KeyValueStoreTest, EntriesListTypesAndRawTextInKeyOrder) {
    KeyValueStore store(file);
    store.setString("c", "words");
    store.setInteger("b", -12);
    store.setBool("a", true);
    // The keys were written as c, b, a, so the order comes from the keys and not from the writes.
    std::vector<Entry> expected{{"a", "bool", "1"}, {"b", "int", "-12"}, {"c", "text", "words"}};
    EXPECT_EQ(store.entries(), expected);
}

TEST_F(KeyValueStoreTest, MissingAndRemovedKeysReadAsTheDefault) {
    KeyValueStore store(file);
    store.setInteger("gone", 5);
    store.removeKey("gone");
    // Removing a key that was never stored is allowed and does nothing.
    store.removeKey("never there");
    for (const char* key : {"gone", "never there"}) {
        EXPECT_FALSE(store.hasKey(key));
        EXPECT_FALSE(store.getBool(key));
        EXPECT_TRUE(store.getBool(key, true));
        EXPECT_EQ(store.getInteger(key), 0);
        EXPECT_EQ(store.getInteger(key, -3), -3);
        EXPECT_EQ(store.getString(key), "");
        EXPECT_EQ(store.getString(key, "fallback"), "fallback");
    }
    EXPECT_TRUE(store.entries().empty());
}

TEST_F(KeyValueStoreTest, TextsReadAsIntegersAndBooleansByTheirLeadingNumber) {
    struct Case {
        std::string text;
        int64_t integer;
        bool boolean;
    };
    // Leading blanks and a sign are accepted, then decimal digits up to the first other character:
    // "  -7 apples" gives -7, "0x10" stops at the x and gives 0. Numbers too large for 64 bits
    // stop at the nearest limit. The boolean is true when the integer is not 0, negative ones
    // included.
    const Case cases[] = {
        {"42", 42, true},
        {"  -7 apples", -7, true},
        {"+3", 3, true},
        {"0", 0, false},
        {"1", 1, true},
        {"007", 7, true},
        {"abc", 0, false},
        {"", 0, false},
        {"0x10", 0, false},
        {"99999999999999999999", std::numeric_limits<int64_t>::max(), true},
        {"-99999999999999999999", std::numeric_limits<int64_t>::min(), true},
    };
    KeyValueStore store(file);
    for (const Case& c : cases) {
        SCOPED_TRACE("text \"" + c.text + "\"");
        store.setString("k", c.text);
        // A present key never falls back to the default, even when garbage.
        EXPECT_EQ(store.getInteger("k", 99), c.integer);
        EXPECT_EQ(store.getBool("k", !c.boolean), c.boolean);
    }
}

TEST_F(KeyValueStoreTest, NumbersAndBooleansReadAsTheirText) {
    KeyValueStore store(file);
    store.setInteger("int", -1234567890123);
    store.setBool("yes", true);
    store.setBool("no", false);
    EXPECT_EQ(store.getString("int"), "-1234567890123");
    EXPECT_TRUE(store.getBool("int"));
    EXPECT_EQ(store.getString("yes"), "1");
    EXPECT_EQ(store.getString("no"), "0");
    EXPECT_EQ(store.getInteger("yes"), 1);
    EXPECT_EQ(store.getInteger("no", 5), 0);
}

TEST_F(KeyValueStoreTest, AWriteIsOnDiskBeforeTheProcessCanDie) {
    // The child ends by SIGKILL, so no destructor or exit handler can finish a write; what the
    // parent finds was written by the setters themselves.
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        KeyValueStore store(file);
        store.setInteger("score", 77);
        store.setString("name", "kept");
        kill(getpid(), SIGKILL);
        // Reached only if the kill fails. _exit keeps the child from running on into the parent's
        // tests, and the WIFSIGNALED check then fails.
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    KeyValueStore store(file);
    // A store whose process was killed must not be taken for a damaged one.
    EXPECT_TRUE(store.setAsideFile().empty());
    EXPECT_EQ(store.getInteger("score"), 77);
    EXPECT_EQ(store.getString("name"), "kept");
}

}  // namespace
}  // namespace stage
