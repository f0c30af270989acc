// The ghost of a shipped level's proof, replayed in this process.
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "program/editor/GhostPlay.h"

namespace zavro::editor {
namespace {

std::vector<std::string> lines(const std::string& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(GhostPlayTest, TheReplayedProofEndsWithItsScoreAndRecordsEveryBulletAndKill) {
    // "# The best play found for level 1-1: 11000 points, 3 stars, 2 shots, ..."
    const std::vector<std::string> proof = lines(std::string(ZAVRO_TEST_SOURCE_ASSETS) + "/level/proofs/1-1.txt");
    ASSERT_FALSE(proof.empty());
    const std::string header = proof[0];
    const int score = std::stoi(header.substr(header.find(": ") + 2));
    std::string error;
    std::optional<GhostTrails> ghost = recordGhost({1, 1, ZAVRO_TEST_BUILT_ASSETS, proof}, error);
    ASSERT_TRUE(ghost) << error;
    EXPECT_EQ(ghost->finalScore(), score);
    EXPECT_EQ(ghost->scores.front(), 0);
    // Two shots of the plain bullet kill the level's two imps.
    ASSERT_EQ(ghost->bullets.size(), 2u);
    EXPECT_EQ(ghost->kills.size(), 2u);
    for (const GhostBullet& bullet : ghost->bullets) {
        EXPECT_EQ(bullet.kind, 0);
        ASSERT_GE(bullet.path.size(), 2u);
        EXPECT_LT(bullet.firstFrame + bullet.path.size(), ghost->frames());
        // Out of the cannon at the bottom of the field and upwards.
        EXPECT_LT(bullet.path.front().y, 300);
        EXPECT_GT(bullet.path[1].y, bullet.path.front().y);
    }
    for (const GhostKill& kill : ghost->kills) EXPECT_EQ(kill.at.y, 700) << "where 1-1 stands its imps";
    EXPECT_EQ(ghostFromJson(ghostJson(*ghost))->kills.size(), ghost->kills.size());
}

}  // namespace
}  // namespace zavro::editor
