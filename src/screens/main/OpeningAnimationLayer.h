#pragma once
// OpeningAnimationLayer: plays the story clip "kaipian" once over half-dark
// black, with its music. When the clip completes the player has entered the
// game (the first-entry flag is cleared) and the loading screen of the
// layer's level follows. The clip cannot be skipped: the layer claims every
// touch while visible.
#include <string>

#include "engine/armature/MovementEvent.h"
#include "engine/events/TouchHandler.h"
#include "engine/scene/Layer.h"

namespace stage {
class Armature;
}

namespace zavro {

class OpeningAnimationLayer : public stage::ColorLayer, public stage::TouchHandler {
public:
    static constexpr const char* kArmatureFile = "armature/kaipian/kaipian.ExportJson";
    static constexpr const char* kMusic = "GameSound/music/opening.mp3";

    // Null when initialisation fails.
    static OpeningAnimationLayer* create(int world, int level);
    OpeningAnimationLayer();
    using stage::ColorLayer::init;
    bool init(int world, int level);

    void onArmatureAnimationFinished(stage::Armature* armature, stage::MovementEventType movementType,
                                     const std::string& movementId);

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(stage::Touch&) override { return isVisible(); }

    int getWorld() const { return world_; }
    int getLevel() const { return level_; }
    stage::Armature* getArmature() const { return armature_; }

private:
    int world_ = 1;
    int level_ = 1;
    stage::Armature* armature_ = nullptr;  // a child
};

}  // namespace zavro
