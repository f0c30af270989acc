#pragma once
// BattleArena: a battle without its screen, for scenario tests. It writes
// the bullet and shape catalogues into a temporary asset root, runs a
// scene through the headless backend with a fixed frame time, puts a small
// layout (the "collide" and "block" elements given) on a battle stage and
// starts the level. The stage plays the battle layer's part for the world;
// the arena records every report as
// "FRAME: text", naming objects d0.., b0.. and u0.. in creation order
// (a missing bullet is "null").
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleStage.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/base/RefPtr.h"
#include "physics/Box2dBlock.h"
#include "physics/Box2dBullet.h"
#include "physics/Box2dController.h"
#include "physics/Box2dControllerObserver.h"
#include "physics/Box2dDevil.h"
#include "support/TempAssetRoot.h"

namespace zavro::testing {

class BattleArena : public Box2dControllerObserver {
public:
    // objects: the elements of the object list; pictures: PNG files to
    // write, name → (width, height).
    explicit BattleArena(const std::string& objects, float dt = 1.0f / 60,
                         const std::map<std::string, std::pair<int, int>>& pictures = {});
    ~BattleArena() override;
    BattleArena(const BattleArena&) = delete;
    BattleArena& operator=(const BattleArena&) = delete;

    Box2dController& controller() { return stage_->controller(); }
    void startLevel();

    void run(unsigned frames);
    // Runs until the condition holds after a frame; false if it never did.
    bool runUntil(const std::function<bool()>& done, unsigned maxFrames);
    unsigned frame() const { return frame_; }

    // angle in degrees, position in pixels.
    void shoot(Box2dBulletType type, float degrees, stage::Vec2 from, bool yin = false);

    Box2dDevil* devil(std::size_t i) const { return devils_.at(i).get(); }
    Box2dBlock* block(std::size_t i) const { return blocks_.at(i).get(); }
    Box2dBullet* bullet(std::size_t i) const { return bullets_.at(i).get(); }
    std::size_t bulletCount() const { return bullets_.size(); }
    bool isRegistered(const Box2dBullet* bullet) const;

    const std::vector<std::string>& events() const { return events_; }
    // The events without their frames.
    std::vector<std::string> texts() const;
    // The frame of the first event with this text, or -1.
    int frameOf(const std::string& text) const;
    // No object is destroyed or spent twice.
    void expectEachReportedOnce() const;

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
    std::string id(const Box2dObject* object) const;
    void note(const std::string& text);

    test::TempAssetRoot assets_;
    stage::HeadlessBackend backend_;
    std::unique_ptr<BattleStage> stage_;
    std::string objects_;
    unsigned frame_ = 0;
    std::vector<stage::RefPtr<Box2dDevil>> devils_;
    std::vector<stage::RefPtr<Box2dBlock>> blocks_;
    std::vector<stage::RefPtr<Box2dBullet>> bullets_;
    std::map<const Box2dObject*, std::string> ids_;
    std::vector<std::string> events_;
};

}  // namespace zavro::testing
