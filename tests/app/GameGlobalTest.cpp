/*
 * Tests GameGlobal's field splitting, its string table and its sound and music switches. The table
 * and the switches are static state shared by the whole process, so the fixtures reset them around
 * each test. Sound calls go to a recording engine, and the tests compare the names of the
 * operations that reached it.
 */
#include "app/GameGlobal.h"

#include <gtest/gtest.h>

#include "engine/sound/RecordingSoundEngine.h"
#include "engine/sound/SoundEngine.h"
#include "support/EncryptedFiles.h"
#include "support/TempAssetRoot.h"

namespace zavro {
namespace {

struct SplitCase {
    std::string text;
    std::string delimiter;
    std::string emptyValue;
    std::vector<std::string> fields;
};

class SplitTable : public ::testing::TestWithParam<SplitCase> {};

// The output starts with one entry, which shows that split appends and does not clear the vector.
TEST_P(SplitTable, AppendsTheFields) {
    const SplitCase& c = GetParam();
    std::vector<std::string> out{"kept"};
    GameGlobal::split(out, c.text, c.delimiter, c.emptyValue);
    std::vector<std::string> expected{"kept"};
    expected.insert(expected.end(), c.fields.begin(), c.fields.end());
    EXPECT_EQ(out, expected);
}

// Empty text or an empty delimiter adds nothing, while "//" has two delimiters and so three empty
// fields, each replaced by emptyValue. In "a::b:::c" the search after "b" takes the first two
// colons, and the third begins the field ":c".
INSTANTIATE_TEST_SUITE_P(
    Fields, SplitTable,
    ::testing::Values(SplitCase{"", "/", "", {}}, SplitCase{"5", "/", "", {"5"}},
                      SplitCase{"/5", "/", "0", {"0", "5"}},
                      SplitCase{"1;;2", ";", "x", {"1", "x", "2"}},
                      SplitCase{"a/b/", "/", "e", {"a", "b", "e"}},
                      SplitCase{"a", "", "e", {}},
                      // The whole delimiter, searched left to right without overlap.
                      SplitCase{"a::b:::c", "::", "e", {"a", "b", ":c"}},
                      SplitCase{"//", "/", "e", {"e", "e", "e"}}));

class StringTable : public ::testing::Test {
protected:
    // An empty map makes the next getString read the table file, so one test's strings cannot
    // answer for another's.
    void SetUp() override { GameGlobal::stringConstants.clear(); }
    void TearDown() override { GameGlobal::stringConstants.clear(); }
    void writeTable(const std::string& xml) { test::writeEncrypted(assets, "xml_data/strings.xml.en", xml); }
    test::TempAssetRoot assets;
};

// Only "a" and "d" are stored: "b" has no value and the third s element has no key. An empty value
// counts as present, and the element's name does not matter.
TEST_F(StringTable, TakesTheFirstOfARepeatedKeyAndSkipsIncompleteElements) {
    writeTable("<strings><s key=\"a\" value=\"first\"/><other key=\"a\" value=\"second\"/>"
               "<s key=\"b\"/><s value=\"c\"/><t key=\"d\" value=\"\"/></strings>");
    EXPECT_EQ(GameGlobal::getString("a"), "first");
    EXPECT_EQ(GameGlobal::getString("b"), std::nullopt);
    EXPECT_EQ(GameGlobal::getString("d"), "");
    EXPECT_EQ(GameGlobal::stringConstants.size(), 2u);
}

// A failed read leaves nothing behind that would stop a later call from finding the table.
TEST_F(StringTable, MissingTableIsLookedForAgainAtEveryCall) {
    EXPECT_EQ(GameGlobal::getString("a"), std::nullopt);
    writeTable("<r><s key=\"a\" value=\"now\"/></r>");
    EXPECT_EQ(GameGlobal::getString("a"), "now");
}

class SoundSwitches : public ::testing::Test {
protected:
    void SetUp() override {
        stage::SoundEngine::install(std::make_unique<stage::RecordingSoundEngine>());
        // The engine is owned by SoundEngine after install, so the fixture keeps only a plain
        // pointer to it.
        recorder = dynamic_cast<stage::RecordingSoundEngine*>(&stage::SoundEngine::getInstance());
        GameGlobal::soundOn = GameGlobal::musicOn = true;
        GameGlobal::musicUrl.clear();
    }
    void TearDown() override {
        GameGlobal::soundOn = GameGlobal::musicOn = true;
        GameGlobal::musicUrl.clear();
    }
    std::vector<std::string> ops() const {
        std::vector<std::string> names;
        for (const auto& call : recorder->calls()) names.push_back(call.op);
        return names;
    }
    stage::RecordingSoundEngine* recorder = nullptr;
};

// With sound off, neither the second playSound nor preloadSound reaches the engine, which is why
// three operations are recorded for five calls. handSound pauses here because the switch is off.
TEST_F(SoundSwitches, EffectsPlayOnlyWhileSoundIsOn) {
    EXPECT_NE(GameGlobal::playSound("GameSound/a.mp3"), 0u);
    GameGlobal::soundOn = false;
    EXPECT_EQ(GameGlobal::playSound("GameSound/a.mp3"), 0u);
    GameGlobal::preloadSound("GameSound/b.mp3");
    GameGlobal::stopAllSound();  // whatever the switch
    GameGlobal::handSound();
    EXPECT_EQ(ops(), (std::vector<std::string>{"playEffect", "stopAllEffects", "pauseAllEffects"}));
}

// The refused battle track leaves both the engine and the URL untouched. stopMusic works with
// music off and with a name that does not match the current URL.
TEST_F(SoundSwitches, MusicOffLeavesTheUrlAndStopAlwaysEmptiesIt) {
    GameGlobal::playMusic("GameSound/menu.mp3", true);
    EXPECT_EQ(GameGlobal::musicUrl, "GameSound/menu.mp3");
    GameGlobal::musicOn = false;
    GameGlobal::playMusic("GameSound/battle.mp3", true);
    EXPECT_EQ(GameGlobal::musicUrl, "GameSound/menu.mp3");
    GameGlobal::stopMusic("anything");
    EXPECT_EQ(GameGlobal::musicUrl, "");
    GameGlobal::handMusic();
    EXPECT_EQ(ops(), (std::vector<std::string>{"playBackgroundMusic", "stopBackgroundMusic",
                                               "pauseBackgroundMusic"}));
}

}  // namespace
}  // namespace zavro
