// The game manager's two shared masks, made on first request. They are
// widgets, so they are made here, above the game core that owns them; the
// manager's destructor takes them off the scene and releases them.
#include "app/GameManager.h"
#include "widgets/AnimatedMaskLayer.h"
#include "widgets/MaskLayer.h"

namespace zavro {

AnimatedMaskLayer* GameManager::getAnimatedMaskLayer() {
    if (!animatedMaskLayer_) {
        AnimatedMaskLayer* mask = AnimatedMaskLayer::create();
        mask->retain();
        animatedMaskLayer_ = mask;
    }
    return static_cast<AnimatedMaskLayer*>(animatedMaskLayer_);
}

MaskLayer* GameManager::getMaskLayer() {
    if (!maskLayer_) {
        MaskLayer* mask = MaskLayer::create();
        mask->retain();
        maskLayer_ = mask;
    }
    return static_cast<MaskLayer*>(maskLayer_);
}

}  // namespace zavro
