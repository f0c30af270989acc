#pragma once
// A level's number as the game writes it, world and level with a dash
// ("1-4"), in one of the digit fonts that begin at "-": the big one of the
// panels and the level sign, or the small one of the battle's top bar.
namespace stage {
class LabelAtlas;
}  // namespace stage

namespace zavro {

enum class LevelNumberFont { Big, Small };

stage::LabelAtlas* createLevelNumberLabel(int world, int level, LevelNumberFont font);

}  // namespace zavro
