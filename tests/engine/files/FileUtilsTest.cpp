/*
 * Tests how asset names become paths and how files are looked up and read, using real files in a
 * temporary folder. The asset root is static state shared by the whole process, so the fixture
 * points it at the new folder and resets it before deleting that folder. Names are resolved
 * against the root unless they are absolute, and the lookup and reading calls accept both forms.
 * Failed reads come back empty, and the last test fixes which source supplies the root.
 */
#include "engine/files/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace stage {
namespace {

namespace fs = std::filesystem;

// An asset root under the system temp dir, with spaces and parentheses in
// its own name and in the names of its files.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A random number in the folder name keeps test runs that overlap from sharing a root.
        std::random_device device;
        root = fs::temp_directory_path() / ("stage files (" + std::to_string(device()) + ")");
        fs::create_directories(root / "Game Sound");
        // The length is passed so that the zero byte and the two after it reach the file; without
        // it only the four letters would.
        write("Game Sound/hit (big).wav", std::string("RIFF\0\xff\x01", 7));
        write("empty.txt", "");
        // A folder named like an image, so that a check going by the name alone would take it for
        // a file.
        fs::create_directories(root / "folder.png");
        FileUtils::setAssetRoot(root.string());
    }
    void TearDown() override {
        // An empty root removes the override, so code that runs later does not resolve names
        // against the deleted folder.
        FileUtils::setAssetRoot("");
        fs::remove_all(root);
    }
    void write(const std::string& name, const std::string& bytes) {
        // Binary mode keeps the bytes as given. The temporary stream closes at the end of the
        // statement, so the file is complete on return.
        std::ofstream(root / name, std::ios::binary) << bytes;
    }

    fs::path root;
};

TEST_F(FileUtilsTest, RelativeNamesJoinTheRootAndAbsoluteOnesStay) {
    EXPECT_EQ(FileUtils::assetRoot(), root.string());
    EXPECT_EQ(FileUtils::fullPathForFilename("Game Sound/hit (big).wav"),
              (root / "Game Sound/hit (big).wav").string());
    EXPECT_EQ(FileUtils::fullPathForFilename("/elsewhere/x.png"), "/elsewhere/x.png");
    // An empty name stays empty. Joined to the root it would name the folder itself.
    EXPECT_EQ(FileUtils::fullPathForFilename(""), "");
}

TEST_F(FileUtilsTest, OnlyRegularFilesExist) {
    const std::string absolute = (root / "Game Sound/hit (big).wav").string();
    EXPECT_TRUE(FileUtils::isFileExist("Game Sound/hit (big).wav"));
    EXPECT_TRUE(FileUtils::isFileExist(absolute));
    EXPECT_TRUE(FileUtils::isFileExist("empty.txt"));
    // The last name is the beginning of a real file's name and must not match it.
    for (const char* name : {"folder.png", "Game Sound", "missing.png", "", "Game Sound/hit"})
        EXPECT_FALSE(FileUtils::isFileExist(name)) << name;
}

TEST_F(FileUtilsTest, ReadsWholeFilesAsBytesAndText) {
    const std::vector<unsigned char> expected{'R', 'I', 'F', 'F', 0, 0xff, 0x01};
    EXPECT_EQ(FileUtils::getData("Game Sound/hit (big).wav"), expected);
    EXPECT_EQ(FileUtils::getData((root / "Game Sound/hit (big).wav").string()), expected);
    EXPECT_EQ(FileUtils::getString("Game Sound/hit (big).wav"), std::string("RIFF\0\xff\x01", 7));
    // A file with no content, a folder, a missing file and an empty name all read as empty.
    // Callers who must tell them apart have to ask isFileExist, which accepts the empty file only.
    for (const char* name : {"empty.txt", "folder.png", "missing.png", ""}) {
        EXPECT_TRUE(FileUtils::getData(name).empty()) << name;
        EXPECT_TRUE(FileUtils::getString(name).empty()) << name;
    }
}

// A root named relative to the working folder: a full path is full, so
// resolving it again (as readers that pass full paths on do) changes nothing.
TEST_F(FileUtilsTest, RelativeRootGivesFullPathsThatResolveToThemselves) {
    // The working folder belongs to the whole process, so it is restored at the end. The checks in
    // between are EXPECT and not ASSERT, which would return early and skip that step.
    const fs::path workingBefore = fs::current_path();
    fs::current_path(root.parent_path());
    // The bare folder name resolves because the working folder is now its parent.
    FileUtils::setAssetRoot(root.filename().string());
    const std::string full = FileUtils::fullPathForFilename("Game Sound/hit (big).wav");
    EXPECT_TRUE(fs::path(full).is_absolute()) << full;
    EXPECT_EQ(FileUtils::fullPathForFilename(full), full);
    EXPECT_TRUE(FileUtils::isFileExist("Game Sound/hit (big).wav"));
    EXPECT_TRUE(FileUtils::isFileExist(full));
    EXPECT_EQ(FileUtils::getData(full).size(), 7u);
    EXPECT_EQ(FileUtils::fullPathForFilename(""), "");
    fs::current_path(workingBefore);
}

TEST_F(FileUtilsTest, RootComesFromTheApiThenTheEnvironmentThenTheBuild) {
    const char* old = std::getenv("ZAVRO_ASSETS");
    // Copied because changing the environment can invalidate the pointer. After that, old only
    // tells whether the variable was set.
    const std::string saved = old ? old : "";
    setenv("ZAVRO_ASSETS", "/from/environment", 1);
    // The root set by the fixture wins although the variable is now set too.
    EXPECT_EQ(FileUtils::assetRoot(), root.string());
    FileUtils::setAssetRoot("");
    EXPECT_EQ(FileUtils::assetRoot(), "/from/environment");
    unsetenv("ZAVRO_ASSETS");
    // With neither an override nor the variable there must still be some root; its value depends
    // on the build, so only its presence is checked.
    EXPECT_FALSE(FileUtils::assetRoot().empty());
    EXPECT_NE(FileUtils::assetRoot(), "/from/environment");
    // Puts the variable back, or removes it if it was not set, since set to an empty string and
    // unset are different states.
    old ? setenv("ZAVRO_ASSETS", saved.c_str(), 1) : unsetenv("ZAVRO_ASSETS");
}

}  // namespace
}  // namespace stage
