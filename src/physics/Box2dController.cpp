/*
 * Runs the physics world through a battle: builds walls and level objects, fires shots, advances
 * the simulation and tears everything down. tick() is the hub: after an unpaused step it applies
 * queued moves, destroys queued bodies and then looks for bullets that fell out at the bottom.
 * newTransformTask and queue feed the two queues. startLevel begins with a reset, which keeps the
 * world and walls, whereas stop deletes the world and object manager, so startLevel, createBullet
 * and tick test for them first.
 */
#include "physics/Box2dController.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <variant>

#include "data/Box2dBulletInfo.h"
#include "data/Box2dBulletManager.h"
#include "data/GameLevelData.h"
#include "data/LevelLayout.h"
#include "data/PhysicsUnits.h"
#include "physics/Box2dBlock.h"
#include "physics/Box2dBullet.h"
#include "physics/Box2dControllerObserver.h"
#include "physics/Box2dDevil.h"

namespace zavro {

namespace {

// The playfield leaves 40 pixels free above and below the design area.
constexpr float kPlayfieldMargin = 40;
// A bullet is gone once its top edge is this far below y = 0 (metres).
constexpr float kLeaveDepth = -0.2f;
// A catalogue asking for bigger fans gets this many bullets a shot.
constexpr int kMaxShotBullets = 64;

// The design area's origin is fixed at launch, so the first controller's
// rectangle serves every later one.
const stage::Rect& wallRect(const stage::Rect& first) {
    static const stage::Rect rect = first;
    return rect;
}

}  // namespace

// The x origin is dropped and the margin comes off both bottom and top: a playfield 480 pixels
// high leaves 400, starting 40 above its origin, before the division into metres.
stage::Rect Box2dController::worldRectOf(const stage::Rect& playfield) {
    return {0, (playfield.origin.y + kPlayfieldMargin) / PTM_RATIO, playfield.size.width / PTM_RATIO,
            (playfield.size.height - 2 * kPlayfieldMargin) / PTM_RATIO};
}

Box2dController* Box2dController::create(const Box2dControllerContext& context) {
    return new Box2dController(context);
}

void Box2dController::destroy(Box2dController* controller) {
    if (controller) controller->release();
}

Box2dController::Box2dController(const Box2dControllerContext& context)
    : context_(context), worldRect_(worldRectOf(context.playfield)) {
    world_ = std::make_unique<b2World>(b2Vec2(0, 0));
    world_->SetAllowSleeping(true);
    world_->SetContactListener(this);
    world_->SetContactFilter(this);
    world_->SetDestructionListener(this);
    createWalls();
    objectManager_ = std::make_unique<Box2dObjectManager>(world_.get(), context_);
}

Box2dController::~Box2dController() { stop(); }

void Box2dController::createWalls() {
    const stage::Rect& r = wallRect(worldRect_);
    b2BodyDef def;
    b2Body* walls = world_->CreateBody(&def);
    const b2Vec2 corners[][2] = {
        {{r.minX(), r.minY()}, {r.minX(), r.maxY()}},  // left
        {{r.maxX(), r.minY()}, {r.maxX(), r.maxY()}},  // right
        {{r.minX(), r.maxY()}, {r.maxX(), r.maxY()}},  // top
    };
    for (const auto& corner : corners) {
        b2EdgeShape edge;
        edge.SetTwoSided(corner[0], corner[1]);
        walls->CreateFixture(&edge, 0);
    }
}

void Box2dController::startLevel(const GameLevelData* levelData) {
    const tinyxml2::XMLDocument* document = context_.levelDocument;
    if (!levelData || !document || !objectManager_) return;
    if (auto objects = readLayoutObjects(document)) {
        reset();
        // Stored before the loop, since createBlock receives worldId_.
        worldId_ = levelData->getWorldId();
        levelId_ = levelData->getLevelId();
        for (const LayoutObject& object : *objects) {
            std::visit([this](const auto& element) { createObject(element); }, object);
        }
    }
    if (observer_) observer_->onAllObjectsCreated();
}

void Box2dController::createObject(const DevilElement& element) {
    Box2dDevil* devil = objectManager_->createDevil(element);
    if (devil && observer_) observer_->onCreateDevil(devil);
}

void Box2dController::createObject(const BlockElement& element) {
    Box2dBlock* block = objectManager_->createBlock(element, worldId_);
    if (!block) return;
    if (block->getAngle() > 0) {
        // Turned clockwise by its angle.
        b2Body* body = block->getBody();
        body->SetTransform(body->GetPosition(), body->GetAngle() + Box2dBlock::bodyTurn(block->getAngle()));
    }
    if (block->getType() == Box2dBlock::kSprint) sprintBlocks_.push_back(block);
    if (observer_) observer_->onCreateBlock(block);
}

void Box2dController::tick(float dt) {
    if (!world_) return;
    if (paused_) {
        // A step of zero time moves nothing, and returning here leaves queued moves and
        // destructions waiting for the first unpaused tick.
        world_->Step(0, 8, 3);
        return;
    }
    world_->Step(dt, 10, 10);
    // Moves go first because a task holds a plain body pointer, which destroyQueuedBodies may
    // free. Bullets that checkBullet finds are only queued, so their bodies last until the next
    // tick.
    executeTransformTasks();
    destroyQueuedBodies();
    checkBullet();
    rotateSprintBlocks(dt);
}

void Box2dController::executeTransformTasks() {
    std::vector<TransformTask> tasks;
    tasks.swap(transformTasks_);
    for (const TransformTask& task : tasks) {
        task.body->SetTransform(task.position, task.angle);
        if (task.body->GetType() == b2_staticBody) continue;
        if (task.velocity.x != 0 || task.velocity.y != 0) task.body->SetAwake(true);
        task.body->SetLinearVelocity(task.velocity);
    }
}

void Box2dController::destroyQueuedBodies() {
    std::vector<stage::RefPtr<Box2dObject>> objects;
    objects.swap(bodiesToDestroy_);
    for (const auto& object : objects) {
        // The object gives up its body before the world frees it, so it does not keep a pointer to
        // freed memory; the references in the local list hold the objects meanwhile. DestroyBody
        // can call EndContact for touching fixtures, so listener code may run inside this loop.
        b2Body* body = object->getBody();
        if (!body) continue;
        object->releaseBody();
        world_->DestroyBody(body);
    }
}

void Box2dController::checkBullet() {
    // die() changes the registry: the leaving bullets (rarely any) first.
    Array<Box2dBullet> gone;
    for (const auto& bullet : objectManager_->getAllBulletsArray()) {
        const b2Body* body = bullet->getBody();
        const b2Fixture* fixture = body ? body->GetFixtureList() : nullptr;
        if (!fixture) continue;
        // Measured at the circle's top: with radius 0.3, a centre at y = -0.4 gives -0.1 and
        // stays, while -0.6 gives -0.3 and goes.
        if (body->GetPosition().y + fixture->GetShape()->m_radius < kLeaveDepth) gone.push_back(bullet);
    }
    for (const auto& bullet : gone) die(bullet.get(), false);
}

void Box2dController::createBullet(Box2dBulletType type, bool yin, const stage::Vec2& position, float angle) {
    if (!objectManager_) return;
    const double speed = Box2dBullet::launchSpeed(type);
    auto onExpire = [this](stage::Node* node) { onBulletExpire(node); };
    auto shoot = [&](double radians) {
        b2Vec2 velocity(static_cast<float>(speed * std::cos(radians)), static_cast<float>(speed * std::sin(radians)));
        Box2dBullet* bullet = objectManager_->createBullet(type, yin, position, velocity, onExpire);
        if (bullet && observer_) observer_->onCreateBullet(bullet);
    };
    shoot(angle);

    const Box2dBulletInfo* info = context_.bulletCatalogue ? context_.bulletCatalogue->getBulletInfo(type) : nullptr;
    if (!info) return;
    const int count = std::min(info->getChildrenCount(), kMaxShotBullets);
    const double step = info->getChildrenAngle();
    // The first bullet is already out, so the loop adds count - 1 more, alternating sides with k =
    // 1, -1, 2, -2. For a count of 3, a step of 10 and a shot at 90 degrees, the bullets leave at
    // 90, 100 and 80; a count of 0 or 1 adds none.
    for (int g = 0; g + 2 <= count; ++g) {
        int k = g % 2 == 0 ? g / 2 + 1 : -(g / 2 + 1);
        float degrees = static_cast<float>(angle * 180 / std::numbers::pi + k * step);
        shoot(degrees * std::numbers::pi / 180);
    }
}

void Box2dController::stop() {
    if (!world_) return;
    unscheduleBombChain();
    paused_ = true;
    // The queue and the registry are emptied while the world still exists, because their bodies
    // belong to it. A second call, such as the destructor's after an explicit stop, returns at the
    // null test.
    destroyQueuedBodies();
    objectManager_->clearAll(true);
    contactInfo_.clear();
    contactStatus_.clear();
    transformTasks_.clear();
    pendingBombs_.clear();
    sprintBlocks_.clear();
    world_.reset();
    objectManager_.reset();
}

void Box2dController::reset() {
    if (objectManager_) objectManager_->clearAll(true);
    // Bodies queued outside a step are destroyed too, not left in the world
    // without an object.
    if (world_) destroyQueuedBodies();
    contactInfo_.clear();
    bodiesToDestroy_.clear();
    contactStatus_.clear();
    transformTasks_.clear();
    deletedObjects_.clear();
    // A running bomb-chain timer is not cancelled here: with this set empty, its next call finds
    // nothing and ends the chain itself.
    pendingBombs_.clear();
    sprintBlocks_.clear();
    paused_ = false;
}

const Box2dController::Array<Box2dBullet>* Box2dController::allBullets() const {
    return objectManager_ ? &objectManager_->getAllBulletsArray() : nullptr;
}

const Box2dController::Array<Box2dDevil>* Box2dController::allDevils() const {
    return objectManager_ ? &objectManager_->getAllDevilsArray() : nullptr;
}

const Box2dController::Array<Box2dBlock>* Box2dController::allBlocks() const {
    return objectManager_ ? &objectManager_->getAllBlocksArray() : nullptr;
}

void Box2dController::objectReadyDeleted(Box2dObject* object) {
    // Serials rather than pointers, so a new object at a reused address is not mistaken for an old
    // one. resolveContacts skips the objects listed here.
    if (object) deletedObjects_.insert(object->getSerial());
}

// A body has at most one waiting task, so a move and a velocity requested separately are applied
// together, and a repeated request overwrites the earlier value. The reference holds only until
// the vector grows, so callers write their field at once and let it go.
TransformTask& Box2dController::newTransformTask(b2Body* body) {
    auto found = std::find_if(transformTasks_.begin(), transformTasks_.end(),
                              [body](const TransformTask& task) { return task.body == body; });
    if (found != transformTasks_.end()) return *found;
    return transformTasks_.emplace_back(TransformTask::of(body));
}

void Box2dController::addMoveTransform(b2Body* body, const b2Vec2& position) {
    if (body) newTransformTask(body).position = position;
}

void Box2dController::addShiftVelocityTransform(b2Body* body, const b2Vec2& velocity) {
    if (body) newTransformTask(body).velocity = velocity;
}

void Box2dController::queue(Box2dObject* object) { bodiesToDestroy_.emplace_back(object); }

bool Box2dController::isQueued(const b2Body* body) const {
    // A missing body counts as queued, which lets callers cover both cases with one early return.
    return !body || std::any_of(bodiesToDestroy_.begin(), bodiesToDestroy_.end(),
                                [body](const auto& object) { return object->getBody() == body; });
}

}  // namespace zavro
