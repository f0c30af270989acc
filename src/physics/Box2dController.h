#pragma once
// Box2dController: the physics of one battle. It owns a gravity-free Box2D
// world with walls left, right and at the top (the bottom is open), builds
// a level's devils and blocks from the level document its owner hands it
// (with the bullet catalogue, the play's items and the playfield), fires
// shots, steps the world once a frame and decides every contact, telling
// one observer what happened. Box2D calls the contact listener from inside
// the step, while the world is locked, so bodies are destroyed and moved
// only after the step, from queues that tick() drains. Work queued outside
// a step (timers, touches) waits for the next tick.
//
// A contact is decided once, when it begins: a bullet bounces once off
// walls, wall, deadly and bomb blocks and devils, and passes through
// everything else; kind-3 bullets pass through devils, kind-6 bullets
// through every object (Box2D makes no contact of such a pair at all), and
// a faded phantom lets every bullet through. The combat rules that follow
// (hurting, explosions, bomb chains ring by ring every 0.2 s, sprint
// blocks) are in Box2dControllerCombat.cpp. Every set of objects is walked
// in creation order, so a run replays exactly.
// Without an observer the world still runs, but contacts are dropped
// unresolved. A shot makes at most 64 bullets, whatever the catalogue asks.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include <box2d/box2d.h>

#include "data/Box2dBulletType.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "physics/Box2dControllerContext.h"
#include "physics/Box2dObject.h"
#include "physics/Box2dObjectManager.h"
#include "physics/TransformTask.h"
#include "physics/kContactStatus.h"

namespace stage {
class Node;
}

namespace zavro {

class Box2dBlock;
class Box2dBullet;
class Box2dControllerObserver;
class Box2dDevil;
class GameLevelData;

class Box2dController : public stage::Ref,
                         public b2ContactListener,
                         public b2ContactFilter,
                         public b2DestructionListener {
public:
    template <class T>
    using Array = Box2dObjectManager::Array<T>;

    // A controller with its world, walls and object manager, working with
    // what the context names; the caller owns it and gives it back with
    // destroy() (null is allowed).
    static Box2dController* create(const Box2dControllerContext& context);
    // Metres: the rectangle the walls of a battle on that design area (in
    // pixels) enclose; its bottom is open.
    static stage::Rect worldRectOf(const stage::Rect& playfield);
    static void destroy(Box2dController* controller);
    ~Box2dController() override;

    void registerObserver(Box2dControllerObserver* observer) { observer_ = observer; }
    void unregisterObserver() { observer_ = nullptr; }

    // The level document for the next startLevel (null: none).
    void setLevelDocument(const tinyxml2::XMLDocument* document) { context_.levelDocument = document; }
    // Builds the level in the level document, from scratch. Nothing, and no
    // report, without a record or a document.
    void startLevel(const GameLevelData* levelData);
    // One shot: position in pixels, angle in radians.
    void createBullet(Box2dBulletType type, bool yin, const stage::Vec2& position, float angle);
    // One frame; the caller caps dt.
    void tick(float dt);

    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    // Ends the physics for good: reports the end of any bomb chain, deletes
    // the world and the registry. Later calls do nothing.
    void stop();
    // Forgets the level: every object and its body, and every queue.
    void reset();

    bool isBombChainPlaying() const { return bombChainPlaying_; }
    // The live objects in creation order; null once stopped.
    const Array<Box2dBullet>* allBullets() const;
    const Array<Box2dDevil>* allDevils() const;
    const Array<Box2dBlock>* allBlocks() const;
    // The battle layer is done with the object (its death animation ended).
    void objectReadyDeleted(Box2dObject* object);

    void addMoveTransform(b2Body* body, const b2Vec2& position);
    void addShiftVelocityTransform(b2Body* body, const b2Vec2& velocity);

    // Touches have no effect on the physics.
    bool mouseDown(const stage::Vec2&) { return true; }
    void mouseMove(const stage::Vec2&) {}
    void mouseUp(const stage::Vec2&) {}

    b2World* getWorld() const { return world_.get(); }
    // Metres: the playfield the walls enclose.
    const stage::Rect& getWorldRect() const { return worldRect_; }
    int getWorldId() const { return worldId_; }
    int getLevelId() const { return levelId_; }

    // Combat (Box2dControllerCombat.cpp).
    void explode(Box2dBullet* bullet);
    // centre and radius in metres; byBullet false: a bomb, which starts or
    // keeps the bomb chain going.
    void explode(Box2dObject* source, const b2Vec2& centre, float radius, bool byBullet, bool yin);
    void handleAllContactObjects();
    void handleBulletContact(Box2dBullet* bullet, bool& exploded);
    void checkBlockSet(const ObjectSet<Box2dBlock>& blocks, bool& kill, bool& bomb);
    void checkDevilSet(const ObjectSet<Box2dDevil>& devils, bool& kill);
    void hurt(Box2dBullet* bullet, Box2dDevil* devil);
    void destroy(Box2dBullet* bullet, Box2dDevil* devil);
    void destroy(Box2dBullet* bullet, Box2dBlock* block);
    void destroy(Box2dBullet* bullet);
    void die(Box2dBullet* bullet, Box2dBlock* block);
    void die(Box2dBullet* bullet, bool killed);
    void onBulletExpire(stage::Node* node);
    void scheduleBombChain(float dt);
    void unscheduleBombChain();
    void allBombsExplode(const ObjectSet<Box2dBlock>& bombs);
    void bulletSprint(Box2dBullet* bullet, Box2dBlock* block);
    void rotateSprintBlocks(float dt);

    // Box2D's listeners (Box2dControllerContacts.cpp).
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void SayGoodbye(b2Joint*) override {}
    void SayGoodbye(b2Fixture*) override {}

private:
    explicit Box2dController(const Box2dControllerContext& context);
    void createWalls();
    void createObject(const DevilElement& element);
    void createObject(const BlockElement& element);
    // One bullet's share of handleAllContactObjects.
    void resolveContacts(Box2dBullet* bullet, const ObjectSet<Box2dObject>& touched);
    void executeTransformTasks();
    void destroyQueuedBodies();
    void checkBullet();
    TransformTask& newTransformTask(b2Body* body);
    void queue(Box2dObject* object);
    // Queued for destruction, or already destroyed.
    bool isQueued(const b2Body* body) const;
    bool checkContact(b2Contact* contact);
    void record(b2Contact* contact, kContactStatus status);
    Box2dBullet* bulletOf(const b2Fixture* fixture) const;
    // A kind-6 bullet's fixture and another that is not a wall.
    bool passesUnnoticed(const b2Fixture* bullet, const b2Fixture* other) const;

    Box2dControllerContext context_;
    std::unique_ptr<b2World> world_;
    Box2dControllerObserver* observer_ = nullptr;
    std::unique_ptr<Box2dObjectManager> objectManager_;
    stage::Rect worldRect_;
    std::map<Box2dBullet*, ObjectSet<Box2dObject>, ByCreation> contactInfo_;
    // The objects whose bodies go after the step, in the order they were queued.
    std::vector<stage::RefPtr<Box2dObject>> bodiesToDestroy_;
    std::unordered_map<b2Contact*, kContactStatus> contactStatus_;
    std::vector<TransformTask> transformTasks_;
    // Creation numbers of the objects the battle layer is done with.
    std::set<std::uint64_t> deletedObjects_;
    ObjectSet<Box2dBlock> pendingBombs_;
    std::vector<Box2dBlock*> sprintBlocks_;
    int worldId_ = 1;
    int levelId_ = 1;
    bool paused_ = false;
    bool bombChainPlaying_ = false;
};

}  // namespace zavro
