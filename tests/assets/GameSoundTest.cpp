// Every sound the game's code names is built, opens in SDL_mixer as the
// desktop engine opens it, and has the shape the game needs: short effects
// at one loudness, music at one loudness and long enough not to be noticed
// repeating, no peak above -1 dBFS, nothing off centre, and a loop that
// runs from its end into its start.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/backend/sdl/MixerSoundEngine.h"

namespace {

namespace fs = std::filesystem;

constexpr double kPeakLimitDb = -1.0;
// The loudness every effect is made to (the RMS level of its loudest 50 ms).
constexpr double kEffectLoudnessDb = -14.0;
constexpr double kEffectLoudnessToleranceDb = 1.5;
// The loudness every theme is made to (its RMS level over the whole loop).
constexpr double kMusicLoudnessDb = -20.0;
constexpr double kMusicLoudnessToleranceDb = 1.0;

const fs::path kAssets = ZAVRO_TEST_BUILT_ASSETS;

// The asset paths below GameSound/ that the code plays: its literals, with
// the numbered ones ("star_%d") for each number it uses, and the battle's
// music, which is named by world ("stage-" + world id).
std::set<std::string> soundsTheCodeNames() {
    std::set<std::string> names;
    const std::regex literal("\"GameSound/([A-Za-z0-9_./%-]+\\.mp3)\"");
    for (const auto& entry : fs::recursive_directory_iterator(ZAVRO_TEST_SOURCE_DIR)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) {
            const std::string name = (*it)[1];
            const auto number = name.find("%d");
            if (number == std::string::npos) {
                names.insert(name);
                continue;
            }
            for (int star = 1; star <= 3; ++star)
                names.insert(name.substr(0, number) + std::to_string(star) + name.substr(number + 2));
        }
    }
    // Names the code builds from a number: a world's music, the stars of a win.
    for (int world = 1; world <= 5; ++world) names.insert("music/stage-" + std::to_string(world) + ".mp3");
    for (int stars = 1; stars <= 3; ++stars) names.insert("star_" + std::to_string(stars) + ".mp3");
    return names;
}

struct Decoded {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved, full scale 1

    double seconds() const { return static_cast<double>(samples.size()) / channels / rate; }
};

double decibels(double level) { return level > 0 ? 20 * std::log10(level) : -200; }

double peakDb(const Decoded& sound) {
    float peak = 0;
    for (float sample : sound.samples) peak = std::max(peak, std::fabs(sample));
    return decibels(peak);
}

// The mean of the samples: a sound off centre wastes headroom and clicks
// where it starts and stops.
double offset(const Decoded& sound) {
    double sum = 0;
    for (float sample : sound.samples) sum += sample;
    return sound.samples.empty() ? 0 : sum / static_cast<double>(sound.samples.size());
}

double rmsDb(const Decoded& sound) {
    double energy = 0;
    for (float sample : sound.samples) energy += sample * sample;
    return decibels(std::sqrt(energy / static_cast<double>(std::max<std::size_t>(1, sound.samples.size()))));
}

// The RMS level of the loudest 50 ms, in steps of 5 ms.
double loudnessDb(const Decoded& sound) {
    const std::size_t window = static_cast<std::size_t>(sound.rate / 20) * sound.channels;
    const std::size_t step = static_cast<std::size_t>(sound.rate / 200) * sound.channels;
    double loudest = 0;
    for (std::size_t start = 0; start < sound.samples.size(); start += step) {
        const std::size_t end = std::min(sound.samples.size(), start + window);
        double energy = 0;
        for (std::size_t i = start; i < end; ++i) energy += sound.samples[i] * sound.samples[i];
        loudest = std::max(loudest, energy / static_cast<double>(window));
    }
    return decibels(std::sqrt(loudest));
}

// Opens the mixer as the game does, through its sound engine, on SDL's
// dummy driver: no sound card needed, the same decoders.
class GameSoundTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine_ = new stage::MixerSoundEngine();
    }
    static void TearDownTestSuite() {
        delete engine_;
        engine_ = nullptr;
        unsetenv("SDL_AUDIODRIVER");
    }

    void SetUp() override { ASSERT_TRUE(engine_->hasDevice()) << SDL_GetError(); }

    // The file decoded by the mixer into the format the device was opened with.
    static Decoded decode(const std::string& name) {
        Decoded sound;
        Uint16 format = 0;
        Mix_QuerySpec(&sound.rate, &format, &sound.channels);
        const fs::path path = kAssets / "GameSound" / name;
        std::unique_ptr<Mix_Chunk, void (*)(Mix_Chunk*)> chunk(Mix_LoadWAV(path.c_str()), Mix_FreeChunk);
        if (!chunk || format != AUDIO_S16SYS) return sound;
        const auto* data = reinterpret_cast<const Sint16*>(chunk->abuf);
        sound.samples.reserve(chunk->alen / 2);
        for (Uint32 i = 0; i < chunk->alen / 2; ++i) sound.samples.push_back(data[i] / 32768.0f);
        return sound;
    }

    static stage::MixerSoundEngine* engine_;
};

stage::MixerSoundEngine* GameSoundTest::engine_ = nullptr;

TEST_F(GameSoundTest, EverySoundTheCodeNamesIsBuiltAndOpens) {
    const std::set<std::string> names = soundsTheCodeNames();
    // The buttons, a battle effect, the menus' and a world's music.
    for (const char* known : {"ui_dianji.mp3", "shoot.mp3", "star_3.mp3", "music/main_scene.mp3", "music/stage-5.mp3"})
        EXPECT_TRUE(names.count(known)) << known;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const fs::path path = kAssets / "GameSound" / name;
        ASSERT_TRUE(fs::exists(path));
        if (name.rfind("music/", 0) == 0) {
            std::unique_ptr<Mix_Music, void (*)(Mix_Music*)> music(Mix_LoadMUS(path.c_str()), Mix_FreeMusic);
            ASSERT_TRUE(music) << Mix_GetError();
            EXPECT_EQ(Mix_GetMusicType(music.get()), MUS_MP3);
        } else {
            EXPECT_FALSE(decode(name).samples.empty()) << Mix_GetError();
        }
    }
}

TEST_F(GameSoundTest, EffectsAreShortUnclippedCentredAndEquallyLoud) {
    for (const std::string& name : soundsTheCodeNames()) {
        if (name.rfind("music/", 0) == 0) continue;
        SCOPED_TRACE(name);
        const Decoded sound = decode(name);
        ASSERT_FALSE(sound.samples.empty());
        EXPECT_GE(sound.seconds(), 0.1);
        EXPECT_LE(sound.seconds(), 2.0);
        EXPECT_LE(peakDb(sound), kPeakLimitDb);
        EXPECT_NEAR(loudnessDb(sound), kEffectLoudnessDb, kEffectLoudnessToleranceDb);
        EXPECT_LT(std::fabs(offset(sound)), 0.005);
    }
}

TEST_F(GameSoundTest, MusicIsLongUnclippedCentredEquallyLoudAndLoopsWithoutAJump) {
    for (const std::string& name : soundsTheCodeNames()) {
        if (name.rfind("music/", 0) != 0) continue;
        SCOPED_TRACE(name);
        const fs::path path = kAssets / "GameSound" / name;
        std::unique_ptr<Mix_Music, void (*)(Mix_Music*)> music(Mix_LoadMUS(path.c_str()), Mix_FreeMusic);
        ASSERT_TRUE(music) << Mix_GetError();
        EXPECT_GE(Mix_MusicDuration(music.get()), 45.0);
        EXPECT_LE(Mix_MusicDuration(music.get()), 125.0);

        const Decoded sound = decode(name);
        ASSERT_GT(sound.samples.size(), static_cast<std::size_t>(sound.rate));
        EXPECT_LE(peakDb(sound), kPeakLimitDb);
        EXPECT_NEAR(rmsDb(sound), kMusicLoudnessDb, kMusicLoudnessToleranceDb);
        EXPECT_LT(std::fabs(offset(sound)), 0.005);
        // Played again from the start, the step from the last sample to the
        // first is no bigger than the steps the music takes anyway: no click,
        // no gap of silence that the loop would fall into.
        const std::size_t frames = sound.samples.size() / sound.channels;
        for (int channel = 0; channel < sound.channels; ++channel) {
            auto at = [&](std::size_t frame) { return sound.samples[frame * sound.channels + channel]; };
            float largestStep = 0;
            for (std::size_t frame = frames - sound.rate / 10; frame + 1 < frames; ++frame)
                largestStep = std::max(largestStep, std::fabs(at(frame + 1) - at(frame)));
            EXPECT_LE(std::fabs(at(0) - at(frames - 1)), largestStep * 1.5f + 0.002f) << "channel " << channel;
            EXPECT_GT(std::fabs(at(0)) + std::fabs(at(1)) + std::fabs(at(2)), 0.0f) << "silence at the start";
        }
    }
}

}  // namespace
