// The level layout through the physics world: the input is the plain XML of
// a layout, read from the encrypted bytes as the game reads a level, made
// the level of a fresh battle stage and built by its controller;
// then a few frames run with shots, an explosion and a dash, and everything
// is torn down again. The catalogues and the devils' armatures are the
// shipped ones; as the game's loader does, only the armatures of the devils
// the input names are read, so an input costs milliseconds.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "FuzzFiles.h"
#include "app/GameGlobal.h"
#include "app/GameManager.h"
#include "app/ResourceManager.h"
#include "battle/BattleStage.h"
#include "data/Box2dBulletManager.h"
#include "data/Box2dShapeManager.h"
#include "data/DataFile.h"
#include "data/GameLevelData.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/random/Random.h"
#include "engine/store/KeyValueStore.h"
#include "physics/Box2dBlock.h"
#include "physics/Box2dBullet.h"
#include "physics/Box2dController.h"
#include "physics/Box2dDevil.h"

using namespace zavro;

namespace {

// A layout this long already declares hundreds of objects; longer ones add
// load, not new paths, and would slow every run down.
constexpr std::size_t kLargestLayout = 4096;
// Frames of the shots at 60 a second, then frames of the longest tick a
// battle allows, so that timers run too: the rings of a bomb chain, a
// devil's death, the legs of a block's route.
constexpr int kShortFrames = 20;
constexpr float kShortDt = 1.0f / 60;
constexpr int kLongFrames = 10;
constexpr float kLongDt = 0.1f;
constexpr int kShotFrames = kBulletKindCount;
// Pixels below its target a shot starts: a few frames of flight.
constexpr float kShotDistance = 48;
constexpr int kDashFrame = 4;
constexpr int kExplodeFrame = 6;
constexpr int kSpecialCyclesFrame = 2;

namespace fs = std::filesystem;

// The catalogues, pictures and armatures the battle reads, copied from the
// game's asset folder into a folder of this process, removed at exit.
class ScratchAssets {
public:
    ScratchAssets() : dir_(fs::temp_directory_path() / ("zavro-fuzz-assets-" + std::to_string(getpid()))) {
        const fs::path from = stage::FileUtils::assetRoot();
        for (const char* file : {Box2dBulletManager::kSettingFile, Box2dShapeManager::kSettingFile}) {
            fs::create_directories((dir_ / file).parent_path());
            fs::copy_file(from / file, dir_ / file, fs::copy_options::overwrite_existing);
        }
        for (const char* folder : {"GameImages", "armature"}) {
            fs::copy(from / folder, dir_ / folder,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
    }
    ~ScratchAssets() {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    ScratchAssets(const ScratchAssets&) = delete;
    ScratchAssets& operator=(const ScratchAssets&) = delete;

    std::string dir() const { return dir_.string(); }

private:
    fs::path dir_;
};

const ScratchAssets& prepareOnce() {
    static const ScratchAssets assets;
    static const bool prepared = [] {
        stage::KeyValueStore::setPath(":memory:");
        stage::FileUtils::setAssetRoot(assets.dir());
        Box2dShapeManager::sharedInstance()->init();
        if (Box2dShapeManager::sharedInstance()->getShapes().empty() ||
            GameManager::sharedManager()->getBox2dBulletManager()->getBulletInfos().empty()) {
            std::fprintf(stderr, "fuzz_level_layout: the shipped catalogues are empty; build the assets\n");
            std::abort();
        }
        return true;
    }();
    (void)prepared;
    return assets;
}

std::unique_ptr<GameLevelData> levelRecord() {
    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* element = document.NewElement("level");
    element->SetAttribute("world_id", 2);
    element->SetAttribute("level_id", 1);
    return GameLevelData::createWithXMLItem(element);
}

// The objects in creation order, devils first.
std::vector<Box2dObject*> targets(const Box2dController& controller) {
    std::vector<Box2dObject*> objects;
    if (const auto* devils = controller.allDevils()) {
        for (const auto& devil : *devils) objects.push_back(devil.get());
    }
    if (const auto* blocks = controller.allBlocks()) {
        for (const auto& block : *blocks) objects.push_back(block.get());
    }
    return objects;
}

// The point just below an object, to shoot it from; nothing for the first
// frame, for a layout without objects, and for an object that garbage
// has put nowhere (a shot is always fired from a real point).
std::optional<stage::Vec2> below(const Box2dController& controller, int frame) {
    const std::vector<Box2dObject*> objects = targets(controller);
    if (frame == 0 || objects.empty()) return std::nullopt;
    const Box2dObject* target = objects[static_cast<std::size_t>(frame) % objects.size()];
    const stage::Vec2 point = target->getPositionInBox2dWorld() - stage::Vec2(0, kShotDistance);
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return std::nullopt;
    return point;
}

// One shot a frame, every kind in turn: the first from the battery, fanned
// across the playfield, the others from just below one object after the
// other, straight up, so that the layout's objects are hit within the
// frames that run.
void shoot(Box2dController& controller, int frame) {
    const auto type = static_cast<Box2dBulletType>(frame % kBulletKindCount);
    const bool yin = frame % 2 == 1;
    if (std::optional<stage::Vec2> from = below(controller, frame)) {
        controller.createBullet(type, yin, *from, static_cast<float>(std::numbers::pi / 2));
        return;
    }
    const stage::Vec2 battery = GameGlobal::zeroPoint + stage::Vec2(GameGlobal::screenWidth / 2.0f, 80);
    const double degrees = 30 + 15 * frame;
    controller.createBullet(type, yin, battery, static_cast<float>(degrees * std::numbers::pi / 180));
}

void act(Box2dController& controller, int frame) {
    const auto* bullets = controller.allBullets();
    if (!bullets) return;
    for (const auto& bullet : *bullets) {
        if (frame == kDashFrame && bullet->getType() == kBulletGuiji) bullet->dash();
    }
    if (frame == kExplodeFrame && !bullets->empty()) controller.explode(bullets->front().get());
    if (frame == kSpecialCyclesFrame && controller.allDevils()) {
        for (const auto& devil : *controller.allDevils()) {
            if (!devil->isSpecialStatus()) devil->playSpecialAnimationForLayer(true);
        }
    }
}

// The armature files of the devils the layout names, as the loading screen
// registers a level's devils; a name the game does not ship reads nothing.
void registerArmatures(const tinyxml2::XMLDocument& document) {
    stage::ArmatureDataManager& armatures = stage::ArmatureDataManager::getInstance();
    for (const std::string& name : ResourceManager::devilsOfLayout(document)) {
        armatures.addArmatureFileInfo(ResourceManager::getDevilArmatureFile(name));
    }
}

void play(std::unique_ptr<tinyxml2::XMLDocument> document) {
    // The stage forgets the pictures and armatures of the last input, whose
    // names came from that input.
    BattleStage stage;
    if (document) registerArmatures(*document);
    static const std::unique_ptr<GameLevelData> level = levelRecord();
    stage.startLevel(*level, std::move(document));
    Box2dController& controller = stage.controller();
    stage::Director& director = stage::Director::getInstance();
    for (int frame = 0; frame < kShortFrames + kLongFrames; ++frame) {
        if (frame < kShotFrames) shoot(controller, frame);
        act(controller, frame);
        director.mainLoop(frame < kShortFrames ? kShortDt : kLongDt);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size > kLargestLayout) return 0;
    prepareOnce();
    stage::Random::seed(0);
    play(readDataDocument(fuzz::writeEncryptedScratch("layout", data, size)));
    return 0;
}
