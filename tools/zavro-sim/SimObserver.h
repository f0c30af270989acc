#pragma once
// SimObserver: logs every report of the controller, as the listener of the
// battle stage that plays the battle layer's part for the world. Unless
// cycles are off, the devils' special cycles start 0.1 s + 2.0 s after the
// objects are created, as the battle's devil timers do.
#include "EventLog.h"
#include "physics/Box2dControllerObserver.h"

namespace stage {
class Layer;
}

namespace zavro {
class Box2dController;
}

namespace zavro::sim {

class SimObserver : public Box2dControllerObserver {
public:
    SimObserver(EventLog& log, stage::Layer& layer, Box2dController& controller, bool cycles)
        : log_(log), layer_(layer), controller_(controller), cycles_(cycles) {}

    void onHitWall(const stage::Vec2& position) override;
    void onCreateDevil(Box2dDevil* devil) override;
    void onCreateBlock(Box2dBlock* block) override;
    void onCreateBullet(Box2dBullet* bullet) override;
    void onAllObjectsCreated() override;
    void onDestroyDevils(Box2dObject* source, int count) override;
    void onDevilHurt(Box2dBullet* bullet, Box2dDevil* devil) override;
    void onDevilDead(Box2dBullet* bullet, Box2dDevil* devil) override;
    void onBlockDead(Box2dBullet* bullet, Box2dBlock* block) override;
    void onBulletExplode(Box2dBullet* bullet) override;
    void onBulletDead(Box2dBullet* bullet, bool killed) override;
    void onBombChainFinished() override;

private:
    void startSpecialCycles();

    EventLog& log_;
    stage::Layer& layer_;
    Box2dController& controller_;
    bool cycles_;
};

}  // namespace zavro::sim
