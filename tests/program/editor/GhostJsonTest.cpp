/*
 * Writes ghost trails as JSON and reads them back, then feeds the reader JSON of the wrong shape,
 * which must give no trails at all instead of half-filled ones.
 */
#include <string>

#include <gtest/gtest.h>

#include "program/editor/GhostPlay.h"

namespace zavro::editor {
namespace {

TEST(GhostJsonTest, TrailsComeBackAsTheyWereWritten) {
    GhostTrails trails;
    trails.scores = {0, 0, 500};
    trails.bullets = {{3, 1, {{320, 200}, {320.5f, 240}}}};
    trails.kills = {{2, 1, {300, 700}}};
    // Goes through text, not just a JSON value, so the fraction in 320.5 has to survive printing
    // and parsing.
    const std::optional<GhostTrails> read = ghostFromJson(nlohmann::json::parse(ghostJson(trails).dump()));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->scores, trails.scores);
    ASSERT_EQ(read->bullets.size(), 1u);
    EXPECT_EQ(read->bullets[0].kind, 3);
    EXPECT_EQ(read->bullets[0].firstFrame, 1u);
    EXPECT_EQ(read->bullets[0].path, trails.bullets[0].path);
    ASSERT_EQ(read->kills.size(), 1u);
    EXPECT_EQ(read->kills[0].at, stage::Vec2(300, 700));
    EXPECT_EQ(read->finalScore(), 500);
}

TEST(GhostJsonTest, AnythingElseIsRefused) {
    // Each text is valid JSON, or parse would throw; what fails is a missing list or field, a
    // wrong type, or a point with one coordinate.
    for (const char* text : {
             "null", "[]", "{}", R"({"scores": [], "bullets": []})",
             R"({"scores": [1.5], "bullets": [], "kills": []})",
             R"({"scores": [], "bullets": [{"kind": 0, "firstFrame": 0, "path": [[1]]}], "kills": []})",
             R"({"scores": [], "bullets": [{"kind": "0", "firstFrame": 0, "path": []}], "kills": []})",
             R"({"scores": [], "bullets": [], "kills": [{"frame": 1, "kind": 0}]})",
             R"({"scores": [], "bullets": [], "kills": [7]})",
         }) {
        EXPECT_FALSE(ghostFromJson(nlohmann::json::parse(text))) << text;
    }
}

}  // namespace
}  // namespace zavro::editor
