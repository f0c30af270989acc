#pragma once
// Box2dControllerContext: what the owner of a battle's physics hands the
// controller, which never reaches up for it: the bullet catalogue (null:
// no kind has a record), the items bought for the play (null: none), the
// parsed layout document of the level (null: startLevel builds nothing)
// and the design area where it stands on the screen, in pixels. Its origin
// offsets every object of the layout; its height bounds the world. The
// owner keeps all three pointed-to things alive while the controller runs.
#include <set>

#include "engine/base/Geometry.h"

namespace tinyxml2 {
class XMLDocument;
}

namespace zavro {

class Box2dBulletManager;

struct Box2dControllerContext {
    const Box2dBulletManager* bulletCatalogue = nullptr;
    const std::set<int>* purchasedItems = nullptr;
    const tinyxml2::XMLDocument* levelDocument = nullptr;
    stage::Rect playfield{0, 0, 640, 960};
};

}  // namespace zavro
