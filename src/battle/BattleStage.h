#pragma once
// BattleStage: a playable world without the battle's screen, the part of
// the battle layer that the physics needs. Making one forgets the engine's
// caches (director, pictures, armatures) and the game manager, loads the
// shape catalogue, runs a scene with a play layer and creates the physics
// controller, handed the game manager's bullet catalogue and purchased
// items, its level document and the design canvas. The controller ticks
// once a frame on the layer (dt capped at 0.1 s, ahead of the other
// updates), unless the caller ticks it (a benchmark timing the tick). As the stage hears the controller, created objects join the
// layer (so their timers and actions run) and blocks start moving; a dead
// devil plays its death animation (0.1 s late for kind 2) and is then
// handed back to the controller and leaves the layer; dead blocks and
// spent or exploded bullets leave the layer at once. Every report goes on
// to the listener, if any: after the stage's part for a created object,
// before an object leaves the layer. Going away, the stage forgets the
// engine's caches and the game manager again.
#include <memory>

#include "engine/base/RefPtr.h"
#include "physics/Box2dControllerObserver.h"

namespace tinyxml2 {
class XMLDocument;
}

namespace stage {
class Layer;
class Scene;
}  // namespace stage

namespace zavro {

class Box2dController;
class GameLevelData;

class BattleStage : public Box2dControllerObserver {
public:
    enum class Ticks { EveryFrame, ByCaller };

    // listener: hears every report too (null: nobody); it outlives the stage.
    explicit BattleStage(Box2dControllerObserver* listener = nullptr, Ticks ticks = Ticks::EveryFrame);
    ~BattleStage() override;
    BattleStage(const BattleStage&) = delete;
    BattleStage& operator=(const BattleStage&) = delete;

    void setListener(Box2dControllerObserver* listener) { listener_ = listener; }
    Box2dController& controller() { return *controller_; }
    const Box2dController& controller() const { return *controller_; }
    stage::Layer& layer() { return *layer_; }

    // The old objects leave the layer (so no timer of theirs outlives its
    // body), the document becomes the game manager's level document and the
    // controller builds the level from it (nothing without a document).
    void startLevel(const GameLevelData& level, std::unique_ptr<tinyxml2::XMLDocument> document);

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
    Box2dControllerObserver* listener_;
    stage::RefPtr<stage::Scene> scene_;
    stage::Layer* layer_ = nullptr;  // a child of the scene
    Box2dController* controller_ = nullptr;
};

}  // namespace zavro
