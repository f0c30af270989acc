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
// Whether the catalogue has the level (the game manager is made to ask).
bool levelExists(int world, int level);
// Empty when the catalogue's level can be played; otherwise why not, naming
// its layout file.
std::string levelLayoutProblem(int world, int level);
// Empty when the level can be started; otherwise why not, naming it as
// "W-L" ("no level 9-1", "level 1-1 cannot be played: ...").
std::string levelStartProblem(int world, int level);

}  // namespace zavro
