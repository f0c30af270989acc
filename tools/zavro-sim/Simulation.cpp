#include "Simulation.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <numbers>

#include "EventLog.h"
#include "LevelAssets.h"
#include "SimObserver.h"
#include "Snapshot.h"
#include "Usage.h"
#include "WorldFigures.h"
#include "app/GameManager.h"
#include "data/DataFile.h"
#include "data/GameLevelData.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/random/Random.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "physics/Box2dBlock.h"
#include "physics/Box2dBullet.h"
#include "physics/Box2dController.h"
#include "physics/Box2dDevil.h"
#include "physics/Box2dShapeManager.h"

namespace zavro::sim {

namespace {

// A battle never steps its world by more than this.
constexpr float kLongestTick = 0.1f;
// Ahead of every other per-frame update but the actions.
constexpr int kTickPriority = -1;

std::string absolute(const std::string& path) { return std::filesystem::absolute(path).string(); }

std::unique_ptr<GameLevelData> levelRecord(int world, int level) {
    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* element = document.NewElement("level");
    element->SetAttribute("world_id", world);
    element->SetAttribute("level_id", level);
    return GameLevelData::createWithXMLItem(element);
}

template <class T>
Json namesOf(const EventLog& log, const Box2dController::Array<T>* objects) {
    Json names = Json::array();
    if (objects) {
        for (const auto& object : *objects) names.push_back(log.nameOf(object.get()));
    }
    return names;
}

// The scene, the controller and the observer of one play.
class Play {
public:
    Play(const SimOptions& options, std::ostream& out) : options_(options), log_(out), backend_(options.dt) {
        scene_ = stage::Scene::create();
        layer_ = stage::Layer::create();
        scene_->addChild(layer_);
        stage::Director::getInstance().runWithScene(scene_.get());
        controller_ = Box2dController::create();
        observer_ = std::make_unique<SimObserver>(log_, *layer_, *controller_, options.cycles);
        controller_->registerObserver(observer_.get());
        auto tick = [this](float dt) { controller_->tick(std::min(dt, kLongestTick)); };
        stage::Director::getInstance().getScheduler().scheduleUpdate(tick, layer_, kTickPriority, false);
    }

    ~Play() {
        controller_->unregisterObserver();
        // The controller unbinds every object from its body and leaves it to
        // the autorelease pool, which the director's purge drains.
        Box2dController::destroy(controller_);
        stage::Director::getInstance().purge();
        scene_.reset();
    }

    Play(const Play&) = delete;
    Play& operator=(const Play&) = delete;

    void run(const GameLevelData& level, const std::vector<Command>& commands) {
        controller_->startLevel(&level);
        auto next = commands.begin();
        for (long frame = 0; frame < options_.frames; ++frame) {
            log_.setFrame(frame);
            for (; next != commands.end() && next->frame == frame; ++next) apply(*next);
            backend_.runFrames(1);
        }
        log_.setFrame(options_.frames);
        log_.write("end", {{"frames", options_.frames},
                           {"devils", namesOf(log_, controller_->allDevils())},
                           {"blocks", namesOf(log_, controller_->allBlocks())},
                           {"bullets", namesOf(log_, controller_->allBullets())}});
    }

    // Empty on success, else what went wrong.
    std::string snapshot(const std::string& file) const {
        return writeSnapshot(worldFigures(*controller_), file);
    }

private:
    void apply(const Command& command) {
        switch (command.kind) {
            case CommandKind::Shoot: {
                const auto radians = static_cast<float>(command.angleDegrees * std::numbers::pi / 180);
                controller_->createBullet(command.bullet, command.yin, {command.x, command.y}, radians);
                break;
            }
            case CommandKind::Explode:
                if (Box2dBullet* bullet = lastBullet([](const Box2dBullet&) { return true; })) {
                    controller_->explode(bullet);
                }
                break;
            case CommandKind::Dash:
                if (Box2dBullet* bullet = lastBullet([](const Box2dBullet& b) {
                        return b.getType() == kBulletGuiji && b.getStatus() == kBulletStatusNormal;
                    })) {
                    bullet->dash();
                }
                break;
            case CommandKind::Pause: controller_->pause(); break;
            case CommandKind::Resume: controller_->resume(); break;
        }
    }

    // The most recently created live bullet that qualifies, or null.
    template <class Predicate>
    Box2dBullet* lastBullet(Predicate qualifies) const {
        const auto* bullets = controller_->allBullets();
        if (!bullets) return nullptr;
        auto found = std::find_if(bullets->rbegin(), bullets->rend(),
                                  [&](const auto& bullet) { return qualifies(*bullet); });
        return found == bullets->rend() ? nullptr : found->get();
    }

    const SimOptions& options_;
    EventLog log_;
    stage::HeadlessBackend backend_;
    stage::RefPtr<stage::Scene> scene_;
    stage::Layer* layer_ = nullptr;  // a child of the scene
    Box2dController* controller_ = nullptr;
    std::unique_ptr<SimObserver> observer_;
};

// The layout's objects once it is the game manager's level document;
// nothing (and the complaint printed) when it cannot be read.
std::optional<std::vector<LayoutObject>> loadLayout(const SimOptions& options) {
    std::unique_ptr<tinyxml2::XMLDocument> document = readDataDocument(absolute(options.layout));
    if (!document) {
        inputError("cannot read the layout " + options.layout);
        return std::nullopt;
    }
    if (!document->RootElement()) {
        inputError(options.layout + " is not an XML document");
        return std::nullopt;
    }
    auto objects = readLayoutObjects(document.get()).value_or(std::vector<LayoutObject>{});
    GameManager::sharedManager()->setCurrentLevelXMLDoc(std::move(document));
    return objects;
}

}  // namespace

int runSimulation(const SimOptions& options, const std::vector<Command>& commands, std::ostream& out) {
    stage::KeyValueStore::setPath(":memory:");
    if (!options.assets.empty()) stage::FileUtils::setAssetRoot(absolute(options.assets));
    stage::Random::seed(options.seed);
    GameManager* manager = GameManager::sharedManager();
    for (int item : options.items) manager->addPurchasedItem(item);
    std::optional<std::vector<LayoutObject>> objects = loadLayout(options);
    if (!objects) {
        GameManager::purgeSharedManager();
        return kExitBadInput;
    }
    Box2dShapeManager::sharedInstance()->init();
    registerDevilArmatures(*objects);
    std::unique_ptr<GameLevelData> level = levelRecord(options.world, options.level);

    std::string snapshotError;
    {
        Play play(options, out);
        play.run(*level, commands);
        if (!options.snapshot.empty()) snapshotError = play.snapshot(options.snapshot);
    }
    GameManager::purgeSharedManager();
    out.flush();
    for (const std::string& line : missingAssets(*objects)) warn(line);
    return snapshotError.empty() ? kExitOk : inputError(snapshotError);
}

}  // namespace zavro::sim
