/*
 * Builds the opening scene around one clip layer, handing it the world and level to load
 * afterwards; a layer that fails makes create fail too.
 */
#include "screens/main/OpeningAnimationScene.h"

#include "engine/base/Ref.h"
#include "screens/main/OpeningAnimationLayer.h"

namespace zavro {

OpeningAnimationScene* OpeningAnimationScene::create(int world, int level) {
    return stage::createAutoreleased<OpeningAnimationScene>(world, level);
}

bool OpeningAnimationScene::init(int world, int level) {
    if (!Scene::init()) return false;
    layer_ = OpeningAnimationLayer::create(world, level);
    if (!layer_) return false;
    addChild(layer_);
    return true;
}

}  // namespace zavro
