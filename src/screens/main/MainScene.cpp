/*
 * Builds the menu scene around one cover layer; if that layer cannot be made, init and therefore
 * create fail.
 */
#include "screens/main/MainScene.h"

#include "engine/base/Ref.h"
#include "screens/main/MainLayer.h"

namespace zavro {

MainScene* MainScene::create() { return stage::createAutoreleased<MainScene>(); }

bool MainScene::init() {
    if (!Scene::init()) return false;
    mainLayer_ = MainLayer::create();
    if (!mainLayer_) return false;
    addChild(mainLayer_);
    return true;
}

}  // namespace zavro
