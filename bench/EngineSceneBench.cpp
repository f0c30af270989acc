// One director frame of a busy scene: 500 sprites turning and drifting by
// actions, 30 labels (Latin and Chinese, some outlined), 3 particle systems
// and 50 walking armatures. Measured twice: drawn to the offscreen picture
// (with the engine's pixman renderer, and with SDL's software renderer it
// replaced), and with no renderer, the cost of the frame's
// logic alone. The pictures, the particle plist and the armature file are
// written by the benchmark into a temporary asset root, so it needs no asset
// build; the font is the system's CJK font. Each run first plays a few
// seconds so the particle systems are full and every texture is cached.
//
// Every run draws the same scene: the engine's random seeded with 7, a
// fixed dt of 1/60 s, 240 frames of play and then exactly 300 measured
// frames; the label gives a digest of the last frame's pixels, the same on
// every run of the same drawing.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "FrameDigest.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RotateActions.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/random/Random.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/PictureCache.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/particles/ParticleSystem.h"
#include "engine/ui/text/FontLibrary.h"
#include "engine/ui/text/Label.h"

namespace stage {
namespace {

namespace fs = std::filesystem;

constexpr int kSprites = 500;
constexpr int kLabels = 30;
constexpr int kParticleSystems = 3;
constexpr int kArmatures = 50;
constexpr int kWarmUpFrames = 240;  // 4 s: longer than a particle's life
constexpr int kMeasuredFrames = 300;
constexpr float kDt = 1.0f / 60;
constexpr float kWidth = 640, kHeight = 960;

// A width x height PNG whose pixel (x, y), origin top-left, is paint(x, y).
void writePicture(const fs::path& file, int width, int height,
                  const std::function<Color4B(int, int)>& paint) {
    // RGBA32 fixes the byte order in memory as red, green, blue, alpha on any endianness, which is
    // what the writes to p[0] to p[3] rely on.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    // Without a surface no file is written and the caller is not told.
    if (!surface) return;
    for (int y = 0; y < height; ++y) {
        // Rows are stepped by pitch, as SDL may pad a row beyond width * 4 bytes.
        auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < width; ++x) {
            Color4B c = paint(x, y);
            Uint8* p = row + x * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    }
    IMG_SavePNG(surface, file.string().c_str());
    SDL_FreeSurface(surface);
}

// Clamps before the narrowing cast, which would otherwise wrap: a base of 240 lit by 1.2 gives
// 288, stored as 255 and not as 32.
unsigned char channel(float value) {
    return static_cast<unsigned char>(std::lround(std::fmin(std::fmax(value, 0.0f), 255.0f)));
}

// A shaded ball with a dark rim and soft edges, like the game's small props.
void writeBall(const fs::path& file, int size, Color3B base) {
    writePicture(file, size, size, [size, base](int x, int y) {
        // Pixel centres are mapped so that the ball's centre is 0 and its edge is at distance 1.
        // With size 40, r is 20, and columns 0 and 39 give dx of -0.975 and 0.975.
        float r = size / 2.0f;
        float dx = (x + 0.5f - r) / r, dy = (y + 0.5f - r) / r;
        float d = std::sqrt(dx * dx + dy * dy);
        // The highlight sits at (-0.4, -0.4), up and to the left because y grows downwards. Light
        // is 1.2 there and about 0.86 at the ball's centre.
        float light = 1.2f - 0.6f * std::sqrt((dx + 0.4f) * (dx + 0.4f) + (dy + 0.4f) * (dy + 0.4f));
        if (d > 0.85f) light *= 0.45f;  // rim
        // (1 - d) * r is the distance to the edge in pixels, so alpha falls from 255 to 0 within
        // the last pixel. In the corners d exceeds 1 and the clamp makes them fully transparent.
        float alpha = std::fmin(std::fmax((1.0f - d) * r, 0.0f), 1.0f) * 255;
        return Color4B{channel(base.r * light), channel(base.g * light), channel(base.b * light),
                       channel(alpha)};
    });
}

// A rounded plank for the armatures' limbs and body.
void writePlank(const fs::path& file, int width, int height, Color3B base) {
    writePicture(file, width, height, [width, height, base](int x, int y) {
        // A border two pixels wide gets half brightness. Inside it the light falls from left to
        // right: at x = 14 of a width of 28 it is 0.8. The product with 0.4f comes first, so the
        // division by width is not an integer one.
        bool edge = x < 2 || y < 2 || x >= width - 2 || y >= height - 2;
        float light = edge ? 0.5f : 1.0f - 0.4f * x / width;
        return Color4B{channel(base.r * light), channel(base.g * light), channel(base.b * light), 255};
    });
}

// The temporary stream closes at the end of the statement, so the text is on disk before anything
// reads the file.
void writeText(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

// A particle lives at most 1.5 + 0.4 = 1.9 s, well within the 4 s warm-up; a longer life here
// needs more warm-up frames. The texture name must match a picture that BenchAssets writes.
const char* const kPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>emitterType</key><real>0</real>
  <key>maxParticles</key><real>150</real>
  <key>duration</key><real>-1</real>
  <key>particleLifespan</key><real>1.5</real>
  <key>particleLifespanVariance</key><real>0.4</real>
  <key>angle</key><real>90</real>
  <key>angleVariance</key><real>35</real>
  <key>speed</key><real>200</real>
  <key>speedVariance</key><real>60</real>
  <key>gravityy</key><real>-200</real>
  <key>tangentialAcceleration</key><real>20</real>
  <key>startParticleSize</key><real>30</real>
  <key>startParticleSizeVariance</key><real>8</real>
  <key>finishParticleSize</key><real>6</real>
  <key>startColorRed</key><real>1</real>
  <key>startColorGreen</key><real>0.8</real>
  <key>startColorBlue</key><real>0.3</real>
  <key>startColorAlpha</key><real>1</real>
  <key>finishColorRed</key><real>1</real>
  <key>finishColorGreen</key><real>0.2</real>
  <key>finishColorBlue</key><real>0.1</real>
  <key>finishColorAlpha</key><real>0</real>
  <key>rotationEnd</key><real>360</real>
  <key>rotationEndVariance</key><real>180</real>
  <key>sourcePositionVariancex</key><real>20</real>
  <key>blendFuncSource</key><integer>770</integer>
  <key>blendFuncDestination</key><integer>1</integer>
  <key>textureFileName</key><string>spark.png</string>
</dict>
</plist>
)";

// Five bones and a looping walk: swinging arms and legs, a bobbing head.
const char* const kArmatureFile = R"({"armatures": [{
  "name": "walker",
  "bones": [
    {"name": "legL", "picture": "limb.png", "z": 0, "x": -8, "y": -30},
    {"name": "legR", "picture": "limb.png", "z": 0, "x": 8, "y": -30},
    {"name": "body", "picture": "body.png", "z": 1, "x": 0, "y": 0},
    {"name": "arm", "picture": "limb.png", "z": 2, "x": 12, "y": 4},
    {"name": "head", "picture": "head.png", "z": 3, "x": 0, "y": 38}
  ],
  "animations": [{"name": "walk", "duration": 0.8, "loop": true, "tracks": [
    {"bone": "legL", "keys": [{"time": 0, "rotation": -25}, {"time": 0.4, "rotation": 25}, {"time": 0.8, "rotation": -25}]},
    {"bone": "legR", "keys": [{"time": 0, "rotation": 25}, {"time": 0.4, "rotation": -25}, {"time": 0.8, "rotation": 25}]},
    {"bone": "arm", "keys": [{"time": 0, "rotation": 30, "scaleY": 1}, {"time": 0.4, "rotation": -30, "scaleY": 0.9}, {"time": 0.8, "rotation": 30, "scaleY": 1}]},
    {"bone": "head", "keys": [{"time": 0, "y": 38}, {"time": 0.2, "y": 42}, {"time": 0.4, "y": 38}, {"time": 0.6, "y": 42}, {"time": 0.8, "y": 38}]},
    {"bone": "body", "keys": [{"time": 0, "opacity": 255}, {"time": 0.4, "opacity": 220}, {"time": 0.8, "opacity": 255}]}
  ]}]
}]})";

// The benchmark's own asset root in the temporary folder, set as the
// engine's root for its lifetime and removed afterwards.
class BenchAssets {
public:
    // Writes every file first and sets the engine's root last. If the folder cannot be made, root_
    // stays empty, the engine's root is left alone and ready() returns false.
    BenchAssets() {
        std::string pattern = (fs::temp_directory_path() / "zavro-scene-bench-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs the string's own writable buffer, and
        // pattern then holds the real path.
        if (!mkdtemp(pattern.data())) return;
        root_ = pattern;
        const Color3B colours[] = {{220, 70, 60}, {70, 160, 220}, {240, 200, 60}, {90, 200, 110}};
        // Makes ball0.png to ball3.png, the names addSprites() builds from i % 4. The files below
        // are likewise found by name from the plist, the armature file and the add functions, so a
        // rename must be made in both places.
        for (int i = 0; i < 4; ++i) writeBall(root_ / ("ball" + std::to_string(i) + ".png"), 40, colours[i]);
        writeBall(root_ / "spark.png", 32, {255, 240, 200});
        writePlank(root_ / "body.png", 28, 44, {120, 90, 200});
        writePlank(root_ / "limb.png", 10, 30, {200, 160, 120});
        writeBall(root_ / "head.png", 26, {240, 200, 170});
        writeText(root_ / "sparks.plist", kPlist);
        writeText(root_ / "walker.ExportJson", kArmatureFile);
        FileUtils::setAssetRoot(root_.string());
    }
    ~BenchAssets() {
        FileUtils::setAssetRoot("");
        // With an error code, a file that cannot be removed does not throw out of the destructor.
        std::error_code ignored;
        if (!root_.empty()) fs::remove_all(root_, ignored);
    }
    // A copy would share the folder, and the first of the two to be destroyed would remove it
    // under the other.
    BenchAssets(const BenchAssets&) = delete;
    BenchAssets& operator=(const BenchAssets&) = delete;

    bool ready() const { return !root_.empty(); }

private:
    fs::path root_;
};

// Position, scale, timing and z order all come from the index, so every run builds the same
// sprites. They take z orders 0 to 2, below the armatures at 3, the particles at 4 and the labels
// at 5.
void addSprites(Scene& scene) {
    for (int i = 0; i < kSprites; ++i) {
        Sprite* sprite = Sprite::create("ball" + std::to_string(i % 4) + ".png");
        // The remainder wraps the steps back into the design area: sprite 20 gets x = 740 - 640 =
        // 100 and y = 1060 - 960 = 100.
        sprite->setPosition(std::fmod(i * 37.0f, kWidth), std::fmod(i * 53.0f, kHeight));
        sprite->setScale(0.6f + (i % 5) * 0.2f);
        // Unequal periods, so the sprites do not all turn back on one frame.
        MoveBy* drift = MoveBy::create(1.0f + (i % 7) * 0.15f, {30.0f - (i % 3) * 30, 40});
        // Turning and drifting run side by side. The drift is followed by its reverse, so
        // repeating it for ever does not carry a sprite away. Sprite 6 drifts 1.9 s each way and
        // makes a full turn in 2.3 s.
        auto* motion = Spawn::create({RotateBy::create(2.0f + (i % 5) * 0.3f, 360),
                                      Sequence::create({drift, drift->reverse()})});
        sprite->runAction(RepeatForever::create(motion));
        scene.addChild(sprite, i % 3);
    }
}

void addLabels(Scene& scene) {
    const char* const texts[] = {"Score 128400", "Level 7 - Wave 3", "炮台已就绪，准备开火！",
                                 "金币 × 2500", "Tap to continue", "今日签到奖励"};
    // Six texts and four sizes (20, 24, 28 and 32) repeat together after 12 labels, so 30 labels
    // show 12 different pairs of text and size.
    for (int i = 0; i < kLabels; ++i) {
        Label* label = Label::create(texts[i % 6], 20.0f + (i % 4) * 4);
        label->setPosition(40.0f + (i % 3) * 200, 60.0f + i * 29);
        // Anchored at the left edge, so the three columns start at x = 40, 240 and 440 whatever
        // the length of the text.
        label->setAnchorPoint({0, 0.5f});
        // Green runs from 200 to 229, a different colour for each label. More than 56 labels would
        // pass 255 and wrap.
        label->setColor({255, static_cast<unsigned char>(200 + i), 120});
        // Ten labels are outlined, and they take texts 0 and 3, so both a Latin and a Chinese text
        // appear with an outline.
        if (i % 3 == 0) label->enableOutline({40, 20, 0, 255}, 2);
        scene.addChild(label, 5);
    }
}

void addParticles(Scene& scene) {
    for (int i = 0; i < kParticleSystems; ++i) {
        ParticleSystem* system = ParticleSystem::create("sparks.plist");
        system->setPosition(120.0f + i * 200, 200.0f + i * 250);
        scene.addChild(system, 4);
    }
}

void addArmatures(Scene& scene) {
    // The file is registered before the loop creates armatures from it; "walker" and "walk" are
    // the names given inside it.
    ArmatureDataManager::getInstance().addArmatureFileInfo("walker.ExportJson");
    for (int i = 0; i < kArmatures; ++i) {
        Armature* armature = Armature::create("walker");
        // Ten columns and five rows, the integer division giving the row: armature 37 stands in
        // column 7 and row 3, at (474, 630).
        armature->setPosition(40.0f + (i % 10) * 62, 120.0f + (i / 10) * 170);
        armature->getAnimation()->play("walk");
        scene.addChild(armature, 3);
    }
}

// Looks only at the scene's direct children, where addParticles() puts the systems; a system
// nested deeper would not be counted.
std::size_t particleCount(const Scene& scene) {
    std::size_t count = 0;
    for (Node* child : scene.getChildren()) {
        if (auto* system = dynamic_cast<ParticleSystem*>(child)) count += system->getParticleCount();
    }
    return count;
}

// Builds the scene, plays it to a steady state and measures frames, drawn
// to `renderer` (or not drawn when it is null).
void runBusyScene(benchmark::State& state, OffscreenTarget* target) {
    Director& director = Director::getInstance();
    director.setRenderer(target ? target->renderer() : nullptr);
    Random::seed(7);
    Scene* scene = Scene::create();
    addSprites(*scene);
    addLabels(*scene);
    addParticles(*scene);
    addArmatures(*scene);
    director.runWithScene(scene);
    for (int i = 0; i < kWarmUpFrames; ++i) director.mainLoop(kDt);

    for (auto _ : state) director.mainLoop(kDt);

    state.counters["particles"] = static_cast<double>(particleCount(*scene));
    if (target) {
        state.counters["textures"] = static_cast<double>(target->textureCount());
        state.SetLabel(zavro::bench::frameDigest(*target));
    }
    director.setRenderer(nullptr);
    director.purge();
    ArmatureDataManager::getInstance().purge();
    PictureCache::getInstance().purge();
}

// On false the run is already marked as skipped with its reason, and the caller must return
// without entering the measuring loop.
bool prepare(benchmark::State& state, const BenchAssets& assets) {
    if (!assets.ready()) {
        state.SkipWithError("cannot make a temporary asset folder");
        return false;
    }
    std::string fontError = FontLibrary::getInstance().defaultFontError();
    if (!fontError.empty()) {
        state.SkipWithError(fontError.c_str());
        return false;
    }
    // Frame and design size are equal, so the scene is shown at a scale of 1.
    Director::getInstance().setFrameSize({kWidth, kHeight});
    Director::getInstance().setDesignResolutionSize(kWidth, kHeight, ResolutionPolicy::ShowAll);
    return true;
}

// Drawn by `drawing`: the engine's own (pixman) or SDL's software renderer.
void BM_BusySceneFrameDrawnOffscreen(benchmark::State& state, OffscreenDrawing drawing) {
    BenchAssets assets;
    if (!prepare(state, assets)) return;
    OffscreenTarget target(drawing);
    if (!target.isValid()) {
        state.SkipWithError("cannot make the offscreen picture");
        return;
    }
    runBusyScene(state, &target);
}

void BM_BusySceneFrameNotDrawn(benchmark::State& state) {
    BenchAssets assets;
    if (!prepare(state, assets)) return;
    runBusyScene(state, nullptr);
}

BENCHMARK_CAPTURE(BM_BusySceneFrameDrawnOffscreen, pixman, OffscreenDrawing::Pixman)
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BusySceneFrameDrawnOffscreen, sdl_software, OffscreenDrawing::SdlSoftware)
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusySceneFrameNotDrawn)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace stage

BENCHMARK_MAIN();
