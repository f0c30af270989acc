#pragma once
// LevelStart: the program's way straight into a level (zavro --level W-L),
// standing in for the menus until they exist. Its scene does what the
// loading screen does: once on the screen it loads the level's resources,
// one file a frame, then switches to the battle scene of the level, with
// the chosen items bought for the play.
#include <vector>

namespace stage {
class Scene;
}

namespace zavro {

// Null only when the scene cannot be made.
stage::Scene* makeLevelStartScene(int world, int level, const std::vector<int>& items);
// Whether the catalogue has the level (the game manager is made to ask).
bool levelExists(int world, int level);

}  // namespace zavro
