#pragma once
// LevelStart: the program's way straight into a level (zavro --level W-L):
// the level's loading screen, with the chosen items bought for the play as
// the level info panel would have bought them.
#include <string>
#include <vector>

namespace stage {
class Scene;
}

namespace zavro {

// Null only when the scene cannot be made.
stage::Scene* makeLevelStartScene(int world, int level, const std::vector<int>& items);
// Empty when the catalogue has the level and its layout can be played
// (the game manager is made to ask); otherwise why not, naming the level as
// "W-L" ("no level 9-1", "level 1-1 cannot be played: its layout ...").
std::string levelStartProblem(int world, int level);

}  // namespace zavro
