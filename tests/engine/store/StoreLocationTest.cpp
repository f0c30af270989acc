/*
 * Checks which file the store uses: how defaultStoreFile picks it from ZAVRO_STORE, XDG_DATA_HOME
 * and HOME, in that order, and how setPath moves the shared store to another file. The environment
 * belongs to the whole process, so each change goes through ScopedEnv, which restores the old
 * value at the end of its scope.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "support/TempDir.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreFiles.h"

namespace stage {
namespace {

using zavro::test::TempDir;

// Sets (or, for nullptr, unsets) a variable and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied, since the pointer from getenv may no longer hold it once setenv
        // has run.
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass literals.
    const char* name_;
    // Empty optional means the variable was unset, which differs from one set to "" and is
    // restored by unsetting it.
    std::optional<std::string> old_;
};

TEST(StoreLocation, DefaultFileFollowsTheEnvironment) {
    struct Case {
        const char* store;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // ZAVRO_STORE names the file itself, while the other two name folders that the rest is added
    // to. An empty value counts as unset, and a relative XDG_DATA_HOME is passed over in favour of
    // HOME.
    const Case cases[] = {
        {"/data/my store (1).db", "/xdg", "/home/p", "/data/my store (1).db"},
        {nullptr, "/xdg", "/home/p", "/xdg/zavro/settings.db"},
        {"", "/xdg", "/home/p", "/xdg/zavro/settings.db"},
        {nullptr, nullptr, "/home/p", "/home/p/.local/share/zavro/settings.db"},
        {nullptr, "", "/home/p", "/home/p/.local/share/zavro/settings.db"},
        {nullptr, "relative/xdg", "/home/p", "/home/p/.local/share/zavro/settings.db"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        ScopedEnv store("ZAVRO_STORE", c.store);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(defaultStoreFile(), c.expected);
    }
}

TEST(StoreLocation, SharedStoreOpensWhereTheEnvironmentOrTheApiSays) {
    TempDir dir;
    // The test makes none of these folders itself, so the store has to cope with a path whose
    // parents are absent.
    const std::string fromEnvironment = dir.file("env dir (a)/settings.db");
    const std::string fromApi = dir.file("api/nested/other.db");
    ScopedEnv store("ZAVRO_STORE", fromEnvironment.c_str());

    // An empty path means the default location, here the environment's.
    KeyValueStore::setPath("");
    KeyValueStore& shared = KeyValueStore::getInstance();
    EXPECT_EQ(shared.path(), fromEnvironment);
    shared.setInteger("where", 1);
    // A second store on the same file sees the value while the shared one is still open, so the
    // write has reached the file.
    EXPECT_EQ(KeyValueStore(fromEnvironment).getInteger("where"), 1);

    KeyValueStore::setPath(fromApi);
    // The same object is pointed at the new file, so references taken earlier stay valid. Its
    // values are not carried over.
    EXPECT_EQ(&KeyValueStore::getInstance(), &shared);
    EXPECT_EQ(shared.path(), fromApi);
    EXPECT_FALSE(shared.hasKey("where"));
    shared.setInteger("where", 2);
    EXPECT_EQ(KeyValueStore(fromApi).getInteger("where"), 2);
    EXPECT_EQ(KeyValueStore(fromEnvironment).getInteger("where"), 1);
}

}  // namespace
}  // namespace stage
