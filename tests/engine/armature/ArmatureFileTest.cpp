/*
 * Checks the parser that turns the text of an armature file into bones, movements and tracks, and
 * the interpolation of a track's poses. Text goes in directly with the folder used for relative
 * picture paths, so no files are needed. Two levels of failure are told apart: a document of the
 * wrong shape is unreadable as a whole, while a bad entry inside a good document is skipped or
 * takes default values.
 */
#include "engine/armature/ArmatureFile.h"

#include <gtest/gtest.h>

#include "engine/armature/ArmatureDataManager.h"

namespace stage {
namespace {

// The body's keys are out of time order and each leaves out a coordinate, which exercises both
// sorting and filling in. The bones cover a relative picture, an absolute one and none.
const char* const kWhale = R"({
  "armatures": [
    {
      "name": "whale",
      "bones": [
        {"name": "body", "picture": "body.png", "z": 1, "x": 4, "y": -2, "opacity": 200},
        {"name": "tail", "picture": "/elsewhere/tail.png"},
        {"name": "mark"}
      ],
      "animations": [
        {"name": "1", "duration": 0.5, "loop": true,
         "tracks": [{"bone": "body", "keys": [{"time": 0.5, "x": 10}, {"time": 0, "y": 6}]}]},
        {"name": "3", "duration": 2}
      ]
    },
    {"name": "sting", "animations": [{"name": "1", "duration": 0.25}]}
  ]
})";

TEST(ArmatureFileTest, ReadsArmaturesBonesAnimationsAndTracks) {
    ArmatureFileContents file = parseArmatureFile(kWhale, "armature/whale/");
    // Fatal checks, because the lines below index into the results.
    ASSERT_TRUE(file.readable);
    ASSERT_EQ(file.armatures.size(), 2u);
    const ArmatureData& whale = file.armatures[0];
    EXPECT_EQ(whale.name, "whale");

    ASSERT_EQ(whale.bones.size(), 3u);
    EXPECT_EQ(whale.bones[0].picture, "armature/whale/body.png");  // beside the file
    EXPECT_EQ(whale.bones[0].zOrder, 1);
    EXPECT_EQ(whale.bones[0].pose.position, Vec2(4, -2));
    EXPECT_EQ(whale.bones[0].pose.opacity, 200);
    EXPECT_EQ(whale.bones[0].pose.scaleX, 1);
    // A path that starts with a slash is kept as it is, without the folder in front.
    EXPECT_EQ(whale.bones[1].picture, "/elsewhere/tail.png");
    // No picture stays an empty string instead of turning into the bare folder.
    EXPECT_EQ(whale.bones[2].picture, "");

    const MovementData* idle = whale.findMovement("1");
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->duration, 0.5f);
    EXPECT_TRUE(idle->loop);
    ASSERT_EQ(idle->tracks.size(), 1u);
    const BoneTrack& track = idle->tracks[0];
    ASSERT_EQ(track.keys.size(), 2u);
    // Sorted by time; what the first key leaves out is the bone's rest pose,
    // what a later one leaves out keeps the value of the key before.
    EXPECT_EQ(track.keys[0].time, 0);
    // x 4 comes from the bone and y 6 from the key. The next key sets x to 10 and takes over the
    // 6, so the keys must be sorted before the gaps are filled.
    EXPECT_EQ(track.keys[0].pose.position, Vec2(4, 6));
    EXPECT_EQ(track.keys[1].pose.position, Vec2(10, 6));
    EXPECT_EQ(track.keys[1].pose.opacity, 200);

    const MovementData* death = whale.findMovement("3");
    ASSERT_NE(death, nullptr);
    EXPECT_EQ(death->duration, 2);
    EXPECT_FALSE(death->loop);
    EXPECT_EQ(whale.findMovement("2"), nullptr);
    EXPECT_EQ(file.armatures[1].name, "sting");
    EXPECT_TRUE(file.armatures[1].bones.empty());
}

// The keys are at times 1 and 3, so time 2 is halfway: x goes from 0 to 5, rotation to 45 and
// opacity to 127.5, which rounds to 128. Before the first key its pose holds, not the rest pose.
TEST(ArmatureFileTest, PosesAreLinearBetweenKeysAndHeldOutside) {
    BonePose rest;
    // Differs from the positions of both keys, so a rest pose used by mistake would show.
    rest.position = {1, 1};
    BoneTrack track{"b", {{1, {{0, 0}, 0, 1, 1, 0}}, {3, {{10, 20}, 90, 3, 0, 255}}}};
    struct Case {
        float time;
        BonePose expected;
    } cases[] = {
        {0, {{0, 0}, 0, 1, 1, 0}},
        {1, {{0, 0}, 0, 1, 1, 0}},
        {2, {{5, 10}, 45, 2, 0.5f, 128}},
        {3, {{10, 20}, 90, 3, 0, 255}},
        {9, {{10, 20}, 90, 3, 0, 255}},
    };
    for (const Case& c : cases) {
        BonePose pose = track.poseAt(c.time, rest);
        EXPECT_EQ(pose.position, c.expected.position) << c.time;
        EXPECT_EQ(pose.rotation, c.expected.rotation) << c.time;
        EXPECT_EQ(pose.scaleX, c.expected.scaleX) << c.time;
        EXPECT_EQ(pose.scaleY, c.expected.scaleY) << c.time;
        EXPECT_EQ(pose.opacity, c.expected.opacity) << c.time;
    }
    // A track without keys falls back to the rest pose.
    EXPECT_EQ(BoneTrack{}.poseAt(2, rest).position, Vec2(1, 1));
}

// Covers text that is no JSON, JSON that is cut off, and valid JSON whose root is no object or
// whose "armatures" is missing or no array.
TEST(ArmatureFileTest, DocumentsThatAreNotOursReadAsNothing) {
    const char* documents[] = {
        "",
        "not json at all",
        "{\"armatures\": [",
        "[]",
        "{}",
        "{\"armatures\": {}}",
        "{\"armatures\": \"whale\"}",
        "17",
    };
    for (const char* document : documents) {
        ArmatureFileContents file = parseArmatureFile(document, "");
        EXPECT_FALSE(file.readable) << document;
        EXPECT_TRUE(file.armatures.empty()) << document;
    }
}

// Mixes sound and unsound entries, so that one bad entry is seen not to spoil its neighbours.
// Where a name comes twice, the first one is kept, for armatures, bones and movements alike.
TEST(ArmatureFileTest, UnsoundEntriesAreSkippedOrTakeTheirDefaults) {
    ArmatureFileContents file = parseArmatureFile(R"({"armatures": [
        7, {"bones": []}, {"name": ""}, {"name": 3},
        {"name": "a", "bones": [5, {"name": "b", "x": "far", "z": 1e300, "opacity": 999},
                                {"name": "b", "x": 1}, {"picture": "p.png"}],
         "animations": [
            {"name": "neg", "duration": -1, "loop": 1},
            {"name": "nan", "duration": "long", "loop": "yes"},
            {"name": "huge", "duration": 1e300},
            {"name": "neg", "duration": 5},
            {"duration": 2},
            {"name": "t", "duration": 2, "tracks": [
                {"bone": "nobody", "keys": [{"time": 1}]},
                {"bone": "b", "keys": [{"time": -4}, {"time": 99}, 3, {"time": "x"}]},
                "junk"]}]},
        {"name": "a", "animations": [{"name": "other"}]}
    ]})", "");
    ASSERT_TRUE(file.readable);
    ASSERT_EQ(file.armatures.size(), 1u);  // the first "a" only
    const ArmatureData& a = file.armatures[0];
    // The number, the second "b" and the bone without a name are dropped.
    ASSERT_EQ(a.bones.size(), 1u);
    // A text for x and a z too large for an int both end as 0.
    EXPECT_EQ(a.bones[0].pose.position.x, 0);
    EXPECT_EQ(a.bones[0].zOrder, 0);
    EXPECT_EQ(a.bones[0].pose.opacity, 255);

    std::vector<std::string> names;
    for (const MovementData& m : a.movements) names.push_back(m.name);
    // The second "neg" and the movement without a name are gone; the rest keep the order of the
    // file.
    EXPECT_EQ(names, (std::vector<std::string>{"neg", "nan", "huge", "t"}));
    for (const char* name : {"neg", "nan", "huge"}) {
        EXPECT_EQ(a.findMovement(name)->duration, kDefaultMovementDuration) << name;
        // A number or a text is not taken as true; loop has to be a JSON boolean.
        EXPECT_FALSE(a.findMovement(name)->loop) << name;
    }
    const MovementData* t = a.findMovement("t");
    // The track for a bone that does not exist is dropped, and so is the text entry.
    ASSERT_EQ(t->tracks.size(), 1u);
    std::vector<float> times;
    for (const BoneKey& key : t->tracks[0].keys) times.push_back(key.time);
    // -4 becomes 0, 99 becomes the duration 2, the time "x" counts as 0, and the bare 3 is no key.
    EXPECT_EQ(times, (std::vector<float>{0, 0, 2}));  // clamped to the movement
}

}  // namespace
}  // namespace stage
