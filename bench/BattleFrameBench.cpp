// One battle frame on the stress layout with 40 bullets in flight (refilled
// as they die), measured three ways: the physics controller's tick alone,
// the whole frame of the battle layer (presentation, bullet trails, stars
// and effects) through Director::mainLoop with no renderer, and the same
// frame drawn to the offscreen picture (by the engine's pixman renderer, and
// by SDL's software renderer it replaced). The refill, and a fresh level
// when too few devils and blocks are left, are outside the measured time.
//
// Every run draws the same battle: the engine's random seeded with 1, a
// fixed dt of 1/60 s, 240 frames of play before the measure (so the counts
// of bodies, particles and effects are steady) and then exactly 300
// measured frames. The stress layout loses devils fast, so a fresh level
// begins every hundred frames or so: the figures are averages over that
// cycle, its ready-go panel not counted. The counters give the bodies and
// the layer's nodes after the last frame and the CPU time of a measured
// frame over all threads (the drawing's bands run on several), and the
// label a digest of the last frame's pixels, which is the same on every
// run of the same drawing.
#include <time.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include "app/GameManager.h"
#include "app/ResourceManager.h"
#include "FrameDigest.h"
#include "StressBattle.h"
#include "battle/BattleStage.h"
#include "battle/main/Box2dMainLayer.h"
#include "battle/main/Box2dMainScene.h"
#include "data/DataFile.h"
#include "data/GameLevelData.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/random/Random.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/sprites/PictureCache.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/widgets/LayoutActionManager.h"
#include "physics/Box2dBlock.h"
#include "physics/Box2dController.h"
#include "physics/Box2dDevil.h"
#include "progress/GameLevelManager.h"
#include "progress/UserDefaultsDataManager.h"

namespace zavro {
namespace {

using bench::kFewestObjects;
using bench::objectCount;
using bench::refill;
using bench::StressBattle;

constexpr float kDt = 1.0f / 60;
constexpr int kWarmUpFrames = 240;
constexpr int kMeasuredFrames = 300;
constexpr int kMostReadyFrames = 1200;
const char* const kStressLayout = "level/stress.en";

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The CPU time of the whole process, every thread's.
double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

// The battle scene of level 1-1 playing the stress layout, its resources
// loaded as the loading screen loads them, past its ready-go panel.
class LayerBattle {
public:
    LayerBattle() {
        stage::KeyValueStore::setPath(":memory:");
        stage::Random::seed(1);
        GameManager* manager = GameManager::sharedManager();
        manager->getMaskLayer();
        manager->getAnimatedMaskLayer();
        manager->getUserDefaultsDataManager()->setTutorialTag(1, 1);
        record_ = manager->getGameLevelManager()->getLevelData(1, 1);
        loadStressDevils();
        restart();
    }
    ~LayerBattle() {
        stage::Director::getInstance().setRenderer(nullptr);
        stage::Director::getInstance().purge();
        stage::ui::LayoutActionManager::getInstance().releaseActions();
        stage::PictureCache::getInstance().purge();
        stage::ArmatureDataManager::getInstance().purge();
        GameManager::purgeSharedManager();
        stage::KeyValueStore::setPath("");
    }
    LayerBattle(const LayerBattle&) = delete;
    LayerBattle& operator=(const LayerBattle&) = delete;

    bool ready() const { return layer_ && !layer_->isHalted(); }
    Box2dMainLayer& layer() { return *layer_; }
    Box2dController& controller() { return *layer_->getController(); }
    long& serial() { return serial_; }
    int restarts() const { return restarts_; }

    // A fresh scene; the last one goes first, unloading what it loaded.
    void restart() {
        stage::Director& director = stage::Director::getInstance();
        director.purge();
        layer_ = nullptr;
        ++restarts_;
        if (!record_) return;
        GameManager* manager = GameManager::sharedManager();
        manager->getResourceManager()->loadAllGameResources(false, 1, 1, std::function<void()>{});
        manager->setCurrentLevelXMLDoc(readDataDocument(kStressLayout));
        Box2dMainScene* scene = Box2dMainScene::create(record_);
        if (!scene) return;
        layer_ = scene->getMainLayer();
        director.runWithScene(scene);
        for (int frame = 0; frame < kMostReadyFrames && layer_->isHalted(); ++frame) director.mainLoop(kDt);
    }

private:
    // The armatures of the stress layout's devils, which level 1-1 does not
    // all load, and of the effects some kinds of devil play.
    static void loadStressDevils() {
        std::set<std::string> names{"penmo0", "penmo1", "penmo2", "sting"};
        if (std::unique_ptr<tinyxml2::XMLDocument> layout = readDataDocument(kStressLayout)) {
            collectDevilNames(layout->RootElement(), names);
        }
        for (const std::string& name : names) {
            const std::string file = ResourceManager::getDevilArmatureFile(name);
            if (stage::FileUtils::isFileExist(file)) stage::ArmatureDataManager::getInstance().addArmatureFileInfo(file);
        }
    }

    static void collectDevilNames(const tinyxml2::XMLElement* element, std::set<std::string>& names) {
        for (; element; element = element->NextSiblingElement()) {
            if (const char* name = element->Attribute("collideName")) names.insert(name);
            collectDevilNames(element->FirstChildElement(), names);
        }
    }

    const GameLevelData* record_ = nullptr;
    Box2dMainLayer* layer_ = nullptr;  // a child of the running scene
    long serial_ = 0;
    int restarts_ = -1;  // the first start is none
};

void BM_ControllerTick(benchmark::State& state) {
    StressBattle battle;
    if (objectCount(battle.controller()) < kFewestObjects) {
        state.SkipWithError("the stress layout was not built: are the assets there?");
        return;
    }
    stage::Director& director = stage::Director::getInstance();
    for (int i = 0; i < kWarmUpFrames; ++i) {
        refill(battle.controller(), battle.serial());
        battle.controller().tick(kDt);
        director.mainLoop(kDt);
    }
    for (auto _ : state) {
        refill(battle.controller(), battle.serial());
        const Clock::time_point start = Clock::now();
        battle.controller().tick(kDt);
        state.SetIterationTime(secondsSince(start));
        // The rest of the frame: block routes, bullet lifetimes, bomb chains.
        director.mainLoop(kDt);
        if (objectCount(battle.controller()) < kFewestObjects) battle.restart();
    }
    state.counters["bodies"] = battle.controller().getWorld()->GetBodyCount();
}

// Frames of the whole battle layer, drawn by `renderer` when it is not null.
void runLayerFrames(benchmark::State& state, stage::Renderer* renderer) {
    LayerBattle battle;
    if (!battle.ready() || objectCount(battle.controller()) < kFewestObjects) {
        state.SkipWithError("the battle of the stress layout did not start: are the assets there?");
        return;
    }
    stage::Director& director = stage::Director::getInstance();
    director.setRenderer(renderer);
    double cpuSeconds = 0;
    auto frame = [&]() -> double {
        if (!battle.ready() || objectCount(battle.controller()) < kFewestObjects) battle.restart();
        if (!battle.ready()) return 0;
        refill(battle.controller(), battle.serial());
        const double cpuStart = processSeconds();
        const Clock::time_point start = Clock::now();
        director.mainLoop(kDt);
        const double seconds = secondsSince(start);
        cpuSeconds += processSeconds() - cpuStart;
        return seconds;
    };
    for (int i = 0; i < kWarmUpFrames; ++i) frame();
    cpuSeconds = 0;
    for (auto _ : state) {
        state.SetIterationTime(frame());
        if (!battle.ready()) {
            state.SkipWithError("the battle stopped and did not start again");
            break;
        }
    }
    state.counters["bodies"] = battle.controller().getWorld()->GetBodyCount();
    state.counters["nodes"] = static_cast<double>(battle.layer().getChildrenCount());
    state.counters["fresh_levels"] = battle.restarts();
    // Every thread's CPU time in a measured frame, in milliseconds.
    state.counters["cpu_ms"] = cpuSeconds * 1e3 / kMeasuredFrames;
    director.setRenderer(nullptr);
}

void BM_BattleLayerFrame(benchmark::State& state) { runLayerFrames(state, nullptr); }

void BM_BattleLayerFrameDrawnOffscreen(benchmark::State& state, stage::OffscreenDrawing drawing) {
    stage::OffscreenTarget target(drawing);
    if (!target.isValid()) {
        state.SkipWithError("cannot make the offscreen picture");
        return;
    }
    runLayerFrames(state, target.renderer());
    state.SetLabel(bench::frameDigest(target));
}

BENCHMARK(BM_ControllerTick)->Iterations(kMeasuredFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleLayerFrame)->Iterations(kMeasuredFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BattleLayerFrameDrawnOffscreen, pixman, stage::OffscreenDrawing::Pixman)
    ->Iterations(kMeasuredFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BattleLayerFrameDrawnOffscreen, sdl_software, stage::OffscreenDrawing::SdlSoftware)
    ->Iterations(kMeasuredFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zavro
BENCHMARK_MAIN();
