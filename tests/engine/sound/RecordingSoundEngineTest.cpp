/*
 * Checks how RecordingSoundEngine logs commands as SoundCall rows, numbers its effects, follows
 * the state of the music and limits volumes. The first case goes through the global slot behind
 * SoundEngine::getInstance and install, and leaves a fresh engine there. The other cases build a
 * local engine, so nothing they do reaches that slot. Queries are mixed in between commands
 * because they must leave no trace in the log.
 */
#include "engine/sound/RecordingSoundEngine.h"

#include <gtest/gtest.h>

#include <cmath>

namespace stage {
namespace {

TEST(RecordingSoundEngine, IsTheEngineUntilAnotherIsInstalled) {
    auto* recording = dynamic_cast<RecordingSoundEngine*>(&SoundEngine::getInstance());
    ASSERT_NE(recording, nullptr);
    // The call goes through the global engine so that its log is not empty, which gives the check
    // after the reset something to tell apart.
    recording->playEffect("a.wav", false);
    ASSERT_EQ(recording->calls().size(), 1u);

    auto replacement = std::make_unique<RecordingSoundEngine>();
    // The address is taken before the move, because afterwards the local unique_ptr no longer
    // gives it.
    RecordingSoundEngine* installed = replacement.get();
    SoundEngine::install(std::move(replacement));
    EXPECT_EQ(&SoundEngine::getInstance(), installed);

    // An empty engine brings back a fresh recording one.
    SoundEngine::install(nullptr);
    auto* fresh = dynamic_cast<RecordingSoundEngine*>(&SoundEngine::getInstance());
    ASSERT_NE(fresh, nullptr);
    // The first engine had logged one call, so an empty log shows that it was not simply put back.
    EXPECT_TRUE(fresh->calls().empty());
}

TEST(RecordingSoundEngine, RecordsCommandsInOrderWithIdsFromOne) {
    RecordingSoundEngine engine;
    engine.preloadEffect("GameSound/missing file (1).mp3");
    EXPECT_EQ(engine.playEffect("GameSound/boom.mp3", false), 1u);
    EXPECT_EQ(engine.playEffect("GameSound/loop.mp3", true), 2u);
    engine.stopEffect(1);
    engine.pauseAllEffects();
    engine.resumeAllEffects();
    engine.stopAllEffects();
    engine.playBackgroundMusic("GameSound/theme.mp3", true);
    engine.setBackgroundMusicVolume(0.4f);
    engine.setEffectsVolume(0.5f);
    engine.pauseBackgroundMusic();
    engine.resumeBackgroundMusic();
    engine.stopBackgroundMusic();
    // Neither query adds a row: the expected log ends with stopBackgroundMusic.
    engine.isBackgroundMusicPlaying();
    engine.getEffectsVolume();

    // A row holds command, file, loop flag, volume and effect id; what a command does not use
    // stays at "", false or 0. playEffect logs the id it returned and stopEffect the id it was
    // given, so boom.mp3 shows 1 in both rows.
    const std::vector<SoundCall> expected{
        {"preloadEffect", "GameSound/missing file (1).mp3", false, 0, 0},
        {"playEffect", "GameSound/boom.mp3", false, 0, 1},
        {"playEffect", "GameSound/loop.mp3", true, 0, 2},
        {"stopEffect", "", false, 0, 1},
        {"pauseAllEffects", "", false, 0, 0},
        {"resumeAllEffects", "", false, 0, 0},
        {"stopAllEffects", "", false, 0, 0},
        {"playBackgroundMusic", "GameSound/theme.mp3", true, 0, 0},
        {"setBackgroundMusicVolume", "", false, 0.4f, 0},
        {"setEffectsVolume", "", false, 0.5f, 0},
        {"pauseBackgroundMusic", "", false, 0, 0},
        {"resumeBackgroundMusic", "", false, 0, 0},
        {"stopBackgroundMusic", "", false, 0, 0},
    };
    EXPECT_EQ(engine.calls(), expected);

    engine.clear();
    EXPECT_TRUE(engine.calls().empty());
    // Clearing the log does not restart the ids. Two were handed out before, so the next is 3 and
    // cannot be confused with an earlier effect.
    EXPECT_EQ(engine.playEffect("again.mp3", false), 3u);
}

TEST(RecordingSoundEngine, TracksWhetherTheMusicPlays) {
    RecordingSoundEngine engine;
    EXPECT_FALSE(engine.isBackgroundMusicPlaying());
    // With no music started, pause and resume must change nothing; in particular, resume must not
    // report music as playing.
    engine.pauseBackgroundMusic();
    engine.resumeBackgroundMusic();
    EXPECT_FALSE(engine.isBackgroundMusicPlaying());
    EXPECT_FALSE(engine.isBackgroundMusicPaused());

    engine.playBackgroundMusic("a.mp3", true);
    EXPECT_TRUE(engine.isBackgroundMusicPlaying());
    engine.pauseBackgroundMusic();
    EXPECT_FALSE(engine.isBackgroundMusicPlaying());
    EXPECT_TRUE(engine.isBackgroundMusicPaused());
    EXPECT_EQ(engine.backgroundMusic(), "a.mp3");

    // Starting other music while paused plays it at once.
    engine.playBackgroundMusic("b.mp3", false);
    EXPECT_TRUE(engine.isBackgroundMusicPlaying());
    EXPECT_EQ(engine.backgroundMusic(), "b.mp3");
    engine.pauseBackgroundMusic();
    engine.resumeBackgroundMusic();
    EXPECT_TRUE(engine.isBackgroundMusicPlaying());

    engine.stopBackgroundMusic();
    EXPECT_FALSE(engine.isBackgroundMusicPlaying());
    EXPECT_EQ(engine.backgroundMusic(), "");
    // Stopping forgets the track, unlike pausing, so there is nothing left for resume to bring
    // back.
    engine.resumeBackgroundMusic();
    EXPECT_FALSE(engine.isBackgroundMusicPlaying());
}

TEST(RecordingSoundEngine, KeepsVolumesWithinZeroToOne) {
    struct Case {
        float asked;
        float kept;
    };
    // Values outside the range go to the nearer end: -0.5 is kept as 0 and 3 as 1. NAN needs its
    // own rule, since comparisons with it are false and an ordinary clamp can let it through; it
    // is kept as 0.
    const Case cases[] = {{0.4f, 0.4f}, {0, 0}, {1, 1}, {-0.5f, 0}, {3, 1}, {NAN, 0}};
    RecordingSoundEngine engine;
    EXPECT_EQ(engine.getBackgroundMusicVolume(), 1.0f);
    EXPECT_EQ(engine.getEffectsVolume(), 1.0f);
    for (const Case& c : cases) {
        engine.setBackgroundMusicVolume(c.asked);
        engine.setEffectsVolume(c.asked);
        EXPECT_EQ(engine.getBackgroundMusicVolume(), c.kept) << c.asked;
        EXPECT_EQ(engine.getEffectsVolume(), c.kept) << c.asked;
    }
}

}  // namespace
}  // namespace stage
