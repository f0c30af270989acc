/*
 * Runs one play from layout to exit code. runSimulation sets the process-wide state first (store
 * path, asset root, random seed), then loads the layout, reads its objects and hands both to a
 * Play. Play ties the log, backend, stage and observer together; its run gives each frame's
 * commands to the controller and then lets the backend advance one frame, while the observer logs
 * what the physics reports. Missing assets and the snapshot are dealt with while the Play still
 * exists, and complaints about them follow once the event output is flushed.
 */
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
#include "battle/BattleStage.h"
#include "data/DataFile.h"
#include "data/GameLevelData.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/files/FileUtils.h"
#include "engine/random/Random.h"
#include "engine/store/KeyValueStore.h"
#include "physics/Box2dBlock.h"
#include "physics/Box2dBullet.h"
#include "physics/Box2dController.h"
#include "physics/Box2dDevil.h"

namespace zavro::sim {

namespace {

std::string absolute(const std::string& path) { return std::filesystem::absolute(path).string(); }

// The element lives in the local document's memory and goes with it at the return, so the record
// must not keep a pointer to it.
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
    // A null list gives an empty array, not a null, in the end event.
    if (objects) {
        for (const auto& object : *objects) names.push_back(log.nameOf(object.get()));
    }
    return names;
}

// The battle stage and the observer of one play, with the play's items and
// the level's devil animations.
class Play {
public:
    // Members are built in the order of their declarations: observer_ takes log_ and the stage's
    // layer and controller, so it has to stand after both. The options are kept by reference and
    // must outlive the Play.
    Play(const SimOptions& options, std::ostream& out, const std::vector<LayoutObject>& objects)
        : options_(options), log_(out), backend_(options.dt),
          observer_(log_, stage_.layer(), stage_.controller(), options.cycles) {
        // Set before run calls startLevel, so that whatever the start of the level reports already
        // reaches the observer.
        stage_.setListener(&observer_);
        for (int item : options.items) GameManager::sharedManager()->addPurchasedItem(item);
        registerDevilArmatures(objects);
    }

    Play(const Play&) = delete;
    Play& operator=(const Play&) = delete;

    void run(const GameLevelData& level, std::unique_ptr<tinyxml2::XMLDocument> document,
             const std::vector<Command>& commands) {
        stage_.startLevel(level, std::move(document));
        auto next = commands.begin();
        for (long frame = 0; frame < options_.frames; ++frame) {
            log_.setFrame(frame);
            // next only moves forward, so the commands must be sorted by frame: one whose frame is
            // already past would never match and would hold back all that follow. Commands for
            // frame options_.frames or later are not run.
            for (; next != commands.end() && next->frame == frame; ++next) apply(*next);
            backend_.runFrames(1);
        }
        // With 600 frames the loop uses 0 to 599, so the end event carries 600.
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
                // 90 degrees becomes about 1.5708; the product is taken in double and narrowed
                // only at the end.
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
                // Bullets of other kinds or statuses are passed over, so this may pick an older
                // bullet than explode would.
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
        // Searching from the back gives the newest bullet only as long as allBullets keeps
        // creation order.
        auto found = std::find_if(bullets->rbegin(), bullets->rend(),
                                  [&](const auto& bullet) { return qualifies(*bullet); });
        return found == bullets->rend() ? nullptr : found->get();
    }

    const SimOptions& options_;
    EventLog log_;
    stage::HeadlessBackend backend_;
    // Made before the observer that refers to it; it stops reporting before
    // the observer is gone.
    BattleStage stage_;
    SimObserver observer_;
    Box2dController* controller_ = &stage_.controller();
};

// The layout document; null (and the complaint printed) when it cannot be
// read.
std::unique_ptr<tinyxml2::XMLDocument> loadLayout(const SimOptions& options) {
    std::unique_ptr<tinyxml2::XMLDocument> document = readDataDocument(absolute(options.layout));
    if (!document) {
        inputError("cannot read the layout " + options.layout);
        return nullptr;
    }
    if (!document->RootElement()) {
        inputError(options.layout + " is not an XML document");
        return nullptr;
    }
    return document;
}

}  // namespace

int runSimulation(const SimOptions& options, const std::vector<Command>& commands, std::ostream& out) {
    stage::KeyValueStore::setPath(":memory:");
    if (!options.assets.empty()) stage::FileUtils::setAssetRoot(absolute(options.assets));
    stage::Random::seed(options.seed);
    std::unique_ptr<tinyxml2::XMLDocument> document = loadLayout(options);
    if (!document) return kExitBadInput;
    // Read before the document is moved into the play. A layout whose objects cannot be read
    // counts as having none here, and the play still runs.
    const auto objects = readLayoutObjects(document.get()).value_or(std::vector<LayoutObject>{});
    std::unique_ptr<GameLevelData> level = levelRecord(options.world, options.level);

    std::string snapshotError;
    std::vector<std::string> missing;
    {
        Play play(options, out, objects);
        play.run(*level, std::move(document), commands);
        // The picture needs the controller of the play's stage, so it is drawn before the block
        // ends; a failure is kept until the warnings are out.
        if (!options.snapshot.empty()) snapshotError = play.snapshot(options.snapshot);
        // The stage forgets the engine's caches when it goes.
        missing = missingAssets(objects);
    }
    out.flush();
    for (const std::string& line : missing) warn(line);
    // Warnings do not change the exit code; a failed snapshot does, giving 1.
    return snapshotError.empty() ? kExitOk : inputError(snapshotError);
}

}  // namespace zavro::sim
