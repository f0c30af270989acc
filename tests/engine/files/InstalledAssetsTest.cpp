// An installed program finds its assets in share/zavro beside its bin
// folder, and only a folder there counts.
#include "engine/files/InstalledAssets.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/TempDir.h"

namespace stage {
namespace {

namespace fs = std::filesystem;

TEST(InstalledAssetsTest, TheFolderBesideTheProgramsBinFolder) {
    struct Case {
        const char* made;     // what the prefix holds: a folder ("/" at the end) or a file
        const char* program;  // the program's place in the prefix
        const char* found;    // the asset folder found, "" for none
    };
    const Case cases[] = {
        {"share/zavro/", "bin/zavro", "share/zavro"},
        {"share/zavro/", "bin/zavro-data", "share/zavro"},
        {"share/zavro/", "games/zavro", "share/zavro"},
        {"share/zavro", "bin/zavro", ""},
        {"share/other/", "bin/zavro", ""},
        {"bin/share/zavro/", "bin/zavro", ""},
        {"usr/share/zavro/", "usr/bin/zavro", "usr/share/zavro"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.made) + " and " + c.program);
        zavro::test::TempDir prefix;
        const std::string made = c.made;
        if (made.back() == '/') {
            fs::create_directories(prefix.path() / made);
        } else {
            prefix.write(made, "not a folder");
        }
        const fs::path found = assetsBesideProgram(prefix.path() / c.program);
        EXPECT_EQ(found, *c.found ? prefix.path() / c.found : fs::path());
    }
    EXPECT_EQ(assetsBesideProgram("zavro"), fs::path());
}

}  // namespace
}  // namespace stage
