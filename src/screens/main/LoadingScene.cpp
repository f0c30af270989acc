/*
 * Builds the waiting scene around one loading layer: create runs init, and a layer that cannot be
 * made fails the scene as well.
 */
#include "screens/main/LoadingScene.h"

#include "engine/base/Ref.h"
#include "screens/main/LoadingLayer.h"

namespace zavro {

LoadingScene* LoadingScene::create(int world, int level) {
    return stage::createAutoreleased<LoadingScene>(world, level);
}

bool LoadingScene::init(int world, int level) {
    if (!Scene::init()) return false;
    layer_ = LoadingLayer::create(world, level);
    if (!layer_) return false;
    addChild(layer_);
    return true;
}

}  // namespace zavro
