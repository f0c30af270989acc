// The game inside a host application, in-process: the frames a host steps,
// the pixels it gets, what the background and the back key do, and what a
// host hears at the start.
#include "program/embed/EmbeddedGame.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "data/StringTable.h"
#include "engine/driver/NodeLookup.h"
#include "engine/scene/Scene.h"
#include "support/GameReset.h"
#include "support/LinkedAssets.h"
#include "support/TempDir.h"

namespace zavro::test {
namespace {

using ::testing::Contains;

constexpr float kDt = 1.0f / 60;
constexpr int kWidth = 640;
constexpr int kHeight = 960;

class EmbeddedGameTest : public ::testing::Test {
protected:
    void TearDown() override {
        game.reset();
        resetGame();
    }

    EmbedSettings settings(const std::string& assets = ZAVRO_TEST_BUILT_ASSETS) {
        EmbedSettings s;
        s.width = kWidth;
        s.height = kHeight;
        s.assets = assets;
        s.storeDir = dir.file("store");
        s.report = [this](const std::string& message) { reports.push_back(message); };
        return s;
    }

    void start(const EmbedSettings& s) {
        std::string error;
        game = EmbeddedGame::start(s, error);
        ASSERT_NE(game, nullptr) << error;
    }

    bool steps(int frames) {
        for (int i = 0; i < frames; ++i) {
            if (!game->step(kDt, pixels.data())) return false;
        }
        return true;
    }

    // Taps the topmost touchable node of that name, at its centre in frame
    // pixels (the 640 x 960 frame shows the canvas at its own scale).
    void tap(const std::string& name) {
        stage::Node* node = stage::findTouchable(*stage::Director::getInstance().getRunningScene(), {name, {}});
        ASSERT_NE(node, nullptr) << name;
        stage::Vec2 at = stage::touchCentre(*node);
        game->touch(stage::TouchPhase::Began, 0, at.x, kHeight - at.y);
        game->touch(stage::TouchPhase::Ended, 0, at.x, kHeight - at.y);
    }

    TempDir dir;
    std::vector<std::string> reports;
    std::unique_ptr<EmbeddedGame> game;
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kWidth * kHeight);
};

TEST_F(EmbeddedGameTest, InTheBackgroundNoTimePassesAndTheLastFrameIsHandedOutAgain) {
    start(settings());
    ASSERT_TRUE(steps(30));
    stage::Director& director = stage::Director::getInstance();
    const unsigned long frames = director.getTotalFrames();
    const std::vector<std::uint32_t> shown = pixels;
    EXPECT_NE(shown[kWidth * kHeight / 2], 0u) << "drawn, opaque";

    game->enterBackground();
    std::fill(pixels.begin(), pixels.end(), 0u);
    ASSERT_TRUE(steps(20));
    EXPECT_EQ(director.getTotalFrames(), frames);
    EXPECT_EQ(pixels, shown);

    game->enterForeground();
    ASSERT_TRUE(steps(1));
    EXPECT_EQ(director.getTotalFrames(), frames + 1);
}

// On the main menu the back key asks whether to leave; its OK ends the game,
// and the host hears it from the step.
TEST_F(EmbeddedGameTest, TheStepSaysNoOnceThePlayerLeavesFromTheMainMenu) {
    start(settings());
    ASSERT_TRUE(steps(120));
    game->back();
    ASSERT_TRUE(steps(60));
    tap("Button_13");
    EXPECT_FALSE(steps(2));
}

// The frame time the game's updates hear for the host's.
TEST_F(EmbeddedGameTest, AFrameLastsItsTimeUpToATenthOfASecondAndGarbageIsNoTime) {
    start(settings());
    float heard = -1;
    stage::Director::getInstance().getScheduler().scheduleUpdate([&heard](float dt) { heard = dt; }, this, 0,
                                                                 false);
    const struct {
        float given, heard;
    } cases[] = {
        {kDt, kDt}, {0.1f, 0.1f}, {60, EmbeddedGame::kLongestFrame}, {0, 0}, {-1, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0}, {std::numeric_limits<float>::infinity(), 0},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(game->step(c.given, nullptr));
        EXPECT_EQ(heard, c.heard) << "a step of " << c.given;
    }
    stage::Director::getInstance().getScheduler().unscheduleUpdate(this);
}

TEST_F(EmbeddedGameTest, OneGameRunsAtATime) {
    start(settings());
    std::string error;
    EXPECT_EQ(EmbeddedGame::start(settings(), error), nullptr);
    EXPECT_EQ(error, "the game is running already");
    EXPECT_TRUE(steps(1)) << "the running game is untouched";
}

TEST_F(EmbeddedGameTest, TheHostHearsOfTheFilesTheLaunchCannotRead) {
    LinkedAssets assets(ZAVRO_TEST_BUILT_ASSETS);
    assets.replace(StringTable::kStringFile, "not a data file");
    start(settings(assets.root()));
    EXPECT_THAT(reports, Contains(std::string(StringTable::kStringFile) + ": does not decrypt to XML"));
    EXPECT_TRUE(steps(5)) << "the game plays on with what it can read";
}

}  // namespace
}  // namespace zavro::test
