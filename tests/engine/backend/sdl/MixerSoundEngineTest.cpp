#include "engine/backend/sdl/MixerSoundEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "support/TempAssetRoot.h"

namespace stage {
namespace {

// Sound is never a failure: with a device or without one (the usual case
// on a build machine), and for files that are missing or no sound at all.
TEST(MixerSoundEngineTest, MissingAndBrokenFilesAreSilent) {
    zavro::test::TempAssetRoot assets;
    assets.write("sound/broken.wav", "RIFF but not really");
    MixerSoundEngine sound;
    sound.preloadEffect("sound/missing.wav");
    unsigned first = sound.playEffect("sound/missing.wav", false);
    unsigned second = sound.playEffect("sound/broken.wav", true);
    EXPECT_GT(first, 0u);
    EXPECT_EQ(second, first + 1);
    sound.stopEffect(first);
    sound.stopEffect(12345);
    sound.pauseAllEffects();
    sound.resumeAllEffects();
    sound.stopAllEffects();
    sound.playBackgroundMusic("music/missing.mp3", true);
    EXPECT_FALSE(sound.isBackgroundMusicPlaying());
    sound.pauseBackgroundMusic();
    sound.resumeBackgroundMusic();
    sound.stopBackgroundMusic();
    EXPECT_FALSE(sound.isBackgroundMusicPlaying());
}

TEST(MixerSoundEngineTest, VolumesAreClamped) {
    MixerSoundEngine sound;
    const struct {
        float asked;
        float kept;
    } cases[] = {{0.25f, 0.25f}, {-1, 0}, {3, 1}, {NAN, 0}, {INFINITY, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        sound.setEffectsVolume(c.asked);
        sound.setBackgroundMusicVolume(c.asked);
        EXPECT_EQ(sound.getEffectsVolume(), c.kept);
        EXPECT_EQ(sound.getBackgroundMusicVolume(), c.kept);
    }
}

TEST(MixerSoundEngineTest, WithoutADeviceNothingIsOpened) {
    // A driver that does not exist opens no device: the engine stays silent.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        MixerSoundEngine sound;
        EXPECT_FALSE(sound.hasDevice());
        EXPECT_EQ(sound.playEffect("sound/click.wav", false), 1u);
    }
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace stage
