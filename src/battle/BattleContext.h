#pragma once
// The physics controller's context for a battle of the game: the game
// manager's bullet catalogue, the items bought for the play and the level
// document it holds, and the design canvas as the playfield.
#include "physics/Box2dControllerContext.h"

namespace zavro {

class GameManager;

Box2dControllerContext battleContextOf(GameManager& manager);

}  // namespace zavro
