#pragma once
// Box2dControllerObserver: what the physics controller tells the battle
// layer. Calls that follow from a contact arrive from inside the world step:
// the observer must not create or destroy bodies there, nor call the
// controller's tick, startLevel or reset. A null bullet means a bomb did it.
#include "engine/base/Geometry.h"

namespace zavro {

class Box2dBlock;
class Box2dBullet;
class Box2dDevil;
class Box2dObject;

class Box2dControllerObserver {
public:
    virtual ~Box2dControllerObserver() = default;

    // A bullet started touching a wall; its position in pixels.
    virtual void onHitWall(const stage::Vec2& position) = 0;
    virtual void onCreateDevil(Box2dDevil* devil) = 0;
    virtual void onCreateBlock(Box2dBlock* block) = 0;
    // Once per bullet; the first bullet of a shot first.
    virtual void onCreateBullet(Box2dBullet* bullet) = 0;
    virtual void onAllObjectsCreated() = 0;
    // An explosion hurt devils, or a bullet touched devils without
    // exploding; source is the exploding object or the bullet.
    virtual void onDestroyDevils(Box2dObject* source, int count) = 0;
    // A devil lost a hit point and lives on.
    virtual void onDevilHurt(Box2dBullet* bullet, Box2dDevil* devil) = 0;
    virtual void onDevilDead(Box2dBullet* bullet, Box2dDevil* devil) = 0;
    virtual void onBlockDead(Box2dBullet* bullet, Box2dBlock* block) = 0;
    virtual void onBulletExplode(Box2dBullet* bullet) = 0;
    // Gone without exploding: killed by expiry, a deadly block or spikes;
    // not killed when it left the playfield.
    virtual void onBulletDead(Box2dBullet* bullet, bool killed) = 0;
    // A bomb chain ended, or the controller stopped.
    virtual void onBombChainFinished() = 0;
};

}  // namespace zavro
