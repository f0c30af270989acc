#pragma once
// Box2dObjectManager: the registry of a battle's live devils, blocks and
// bullets, each list in creation order, blocks also by kind, and the map
// from a body back to its object. The registry retains what it holds. An
// object taken out (destroy) stays alive to the end of the frame, so the
// caller may still report it. The world belongs to the controller, which
// clears the registry, bodies included, before it deletes the world. The
// objects are made with what the controller was handed (its context).
#include <map>
#include <unordered_map>
#include <vector>

#include "data/LevelLayout.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "physics/Box2dBullet.h"
#include "physics/Box2dControllerContext.h"

class b2Body;
class b2World;
struct b2Vec2;

namespace zavro {

class Box2dBlock;
class Box2dDevil;
class Box2dObject;

class Box2dObjectManager {
public:
    template <class T>
    using Array = std::vector<stage::RefPtr<T>>;

    // Both outlive the manager.
    Box2dObjectManager(b2World* world, const Box2dControllerContext& context) : world_(world), context_(context) {}
    Box2dObjectManager(const Box2dObjectManager&) = delete;
    Box2dObjectManager& operator=(const Box2dObjectManager&) = delete;

    // Each creates the object in the world and registers it; null when the
    // object cannot be made.
    Box2dDevil* createDevil(const DevilElement& element);
    Box2dBlock* createBlock(const BlockElement& element, int worldId);
    // position in pixels, velocity in metres per second.
    Box2dBullet* createBullet(Box2dBulletType type, bool yin, const stage::Vec2& position, const b2Vec2& velocity,
                              Box2dBullet::ExpiryCallback onExpire);

    const Array<Box2dDevil>& getAllDevilsArray() const { return devils_; }
    const Array<Box2dBlock>& getAllBlocksArray() const { return blocks_; }
    const Array<Box2dBullet>& getAllBulletsArray() const { return bullets_; }
    // Null when the level has no block of the kind.
    const Array<Box2dBlock>* getBlocksArrayWithType(int type) const;
    // Null for a body of no registered object.
    Box2dObject* getBodyReferredObject(const b2Body* body) const;

    // Takes the object out of the registry and calls its destroy(); with
    // destroyBody its body goes too, else it stays for the caller to destroy.
    void destroy(Box2dDevil* devil, bool destroyBody);
    void destroy(Box2dBlock* block, bool destroyBody);
    void destroy(Box2dBullet* bullet, bool destroyBody);

    void clearDevils(bool destroyBody);
    void clearBlocks(bool destroyBody);
    void clearBullets(bool destroyBody);
    // Devils, then blocks, then bullets.
    void clearAll(bool destroyBody);

private:
    void add(Box2dObject* object);
    // The shared part of taking an object out, before it leaves its arrays.
    void unregister(Box2dObject* object, bool destroyBody);

    b2World* world_;
    const Box2dControllerContext& context_;
    Array<Box2dDevil> devils_;
    Array<Box2dBlock> blocks_;
    Array<Box2dBullet> bullets_;
    std::map<int, Array<Box2dBlock>> blocksByType_;
    std::unordered_map<const b2Body*, Box2dObject*> objectsByBody_;
};

}  // namespace zavro
