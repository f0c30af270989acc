#pragma once
// EndingAnimationLayer: the closing animation of a world after its last
// level is won (worlds 1 to 4), over a half-dark layer, with the opening
// music. It cannot be skipped: while visible it claims every touch. When
// the animation ends the first entry is marked done, the music stops and the
// observer hears it; without an observer the panel stays. The world's
// armature file "armature/ending_animation/<w>/<w>.ExportJson" is loaded
// while the panel lives and dropped when it leaves the scene.
#include <array>
#include <string>

#include "battle/panels/EndingAnimationLayerObserver.h"
#include "engine/armature/MovementEvent.h"
#include "engine/events/TouchHandler.h"
#include "engine/scene/Layer.h"

namespace stage {
class Armature;
}

namespace zavro {

class EndingAnimationLayer : public stage::ColorLayer, public stage::TouchHandler {
public:
    static constexpr const char* kMusicFile = "GameSound/music/opening.mp3";
    // The ending armatures of worlds 1 to 4.
    static constexpr std::array<const char*, 4> kArmatures = {"senli01", "tushuguan02", "huolong03", "haidi04"};

    static EndingAnimationLayer* create(int world);
    ~EndingAnimationLayer() override;
    bool init() override { return init(1); }
    bool init(int world);

    void registerObserver(EndingAnimationLayerObserver* observer) { observer_ = observer; }
    void unregisterObserver() { observer_ = nullptr; }

    // The world's ending armature; null for a world other than 1 to 4.
    const char* getArmatureName() const;
    static std::string armatureFileOf(int world);
    void onArmatureAnimationFinished(stage::Armature* armature, stage::MovementEventType type,
                                     const std::string& name);

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(stage::Touch&) override { return isVisible(); }

    int getWorld() const { return world_; }
    stage::Armature* getArmature() const { return armature_; }

private:
    int world_ = 0;
    EndingAnimationLayerObserver* observer_ = nullptr;
    stage::Armature* armature_ = nullptr;  // a child
    std::string armatureFile_;
};

}  // namespace zavro
