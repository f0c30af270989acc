// What one press of an inspector's "-" or "+" makes of an attribute: within
// its limits, an optional one removed below its least, flags switched,
// figures and pictures stepped round, items added and dropped, the level's
// play mode stepped through bullets, countdown and seconds.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/files/FileUtils.h"
#include "program/editor/DraftAttributes.h"
#include "program/editor/Inspector.h"

namespace zavro::editor {
namespace {

// A step that would pass a limit stops on it: px 638 plus 4 is 642 and becomes 640, and blockAngel
// 345 plus 15 becomes 359. An absent attribute steps from its default, so blood goes from none to
// 2. New items join at the end, the lowest missing first, and minus drops the last one.
TEST(InspectorStepTest, AStepStaysWithinTheAttributesLimits) {
    const struct {
        const std::vector<AttributeSpec>& specs;
        const char* name;
        // Absent is not the same as a value at its least: minus on a blood of 1 removes it, while
        // minus on no blood changes nothing.
        const char* current;  // null: absent
        int direction;
        // The step's result: "=" for no change, "" for removing, else the value.
        const char* expected;
    } cases[] = {
        {blockAttributes(), "px", "320", 1, "324"},
        {blockAttributes(), "px", "638", 1, "640"},
        {blockAttributes(), "px", "640", 1, "="},
        {blockAttributes(), "px", "0", -1, "="},  // required: never removed
        {devilAttributes(), "blood", nullptr, 1, "2"},
        {devilAttributes(), "blood", nullptr, -1, "="},
        {devilAttributes(), "blood", "1", -1, ""},
        {devilAttributes(), "blood", "999", 1, "="},
        {devilAttributes(), "isYing", "6", 1, "="},
        {devilAttributes(), "isYing", "0", -1, "="},
        {blockAttributes(), "blockSpeed", nullptr, 1, "60"},
        {blockAttributes(), "blockSpeed", "995", 1, "1000"},
        {blockAttributes(), "blockAngel", "345", 1, "359"},
        {blockAttributes(), "rotateSpeed", "1", -1, "0.5"},
        {blockAttributes(), "roadLoop", nullptr, 1, "1"},
        {blockAttributes(), "roadLoop", "1", 1, "="},
        {blockAttributes(), "roadLoop", "1", -1, "0"},
        {blockAttributes(), "roadLoop", "0", -1, ""},
        {recordAttributes(), "gold_score", "9000", -1, "8500"},
        {recordAttributes(), "bullets", "99", 1, "="},
        {recordAttributes(), "level_type", "1", 1, "2"},
        {recordAttributes(), "level_type", "2", 1, "10"},
        {recordAttributes(), "level_type", "50", 1, "55"},
        {recordAttributes(), "level_type", "12", -1, "10"},
        {recordAttributes(), "level_type", "10", -1, "2"},
        {recordAttributes(), "level_type", "1", -1, "="},
        {recordAttributes(), "assist_items", nullptr, 1, "10001"},
        {recordAttributes(), "assist_items", "10001/10003", 1, "10001/10003/10002"},
        {recordAttributes(), "assist_items", "10001/10003", -1, "10001"},
        {recordAttributes(), "assist_items", "10001", -1, ""},
        {recordAttributes(), "assist_items", "10001/10002/10003/10004/10005", 1, "="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + (c.current ? c.current : "(absent)") + " " + std::to_string(c.direction));
        const AttributeSpec* spec = findAttribute(c.specs, c.name);
        ASSERT_TRUE(spec);
        const std::string current = c.current ? c.current : "";
        // The step takes a pointer so that null can stand for an absent attribute.
        std::optional<Inspector::Step> step = Inspector::stepOf(*spec, c.current ? &current : nullptr, c.direction);
        const std::string expected = c.expected;
        // No step at all means that the press changes nothing, which differs from a step without a
        // value.
        if (expected == "=") {
            EXPECT_FALSE(step);
            continue;
        }
        ASSERT_TRUE(step);
        // A step without a value removes the attribute, written "" in the table.
        EXPECT_EQ(step->value.value_or(""), expected);
        // What a press produces must also pass the check for values, or the inspector could write
        // what that check refuses.
        if (step->value) EXPECT_EQ(valueProblem(*spec, *step->value), std::nullopt);
    }
}

TEST(InspectorStepTest, FiguresAndPicturesStepRoundThePalettes) {
    // Set before the first step, so that the palettes can be found among the built assets.
    stage::FileUtils::setAssetRoot(ZAVRO_TEST_BUILT_ASSETS);
    auto stepped = [](const char* attribute, const std::vector<AttributeSpec>& specs, const std::string& from,
                      int direction) {
        // The name must be in the list, since the result of findAttribute is used unchecked. No
        // step and a removal both read "(none)", which matches no expected name.
        std::optional<Inspector::Step> step = Inspector::stepOf(*findAttribute(specs, attribute), &from, direction);
        return step && step->value ? *step->value : std::string("(none)");
    };
    EXPECT_EQ(stepped("collideName", devilAttributes(), "imp", 1), "ghost");
    // The imp stands first and the pebble last, so a step back from one lands on the other, and
    // the next line goes round the opposite way.
    EXPECT_EQ(stepped("collideName", devilAttributes(), "imp", -1), "pebble");
    EXPECT_EQ(stepped("collideName", devilAttributes(), "pebble", 1), "imp");
    EXPECT_EQ(stepped("blockName", blockAttributes(), "clock_minus", -1), "clock_plus");
}

}  // namespace
}  // namespace zavro::editor
