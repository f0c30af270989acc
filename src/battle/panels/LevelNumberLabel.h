#pragma once
// A level's number as the game writes it, world and level with a dash
// ("1-4"), in one of the digit fonts that begin at "-": the big one of the
// panels and the level sign, or the small one of the battle's top bar.
namespace stage {
class LabelAtlas;
}  // namespace stage

namespace zavro {

enum class LevelNumberFont { Big, Small };

inline constexpr const char* kBigLevelNumberFont = "GameImages/font/32x46.png";
inline constexpr const char* kSmallLevelNumberFont = "GameImages/font/13x21.png";

stage::LabelAtlas* createLevelNumberLabel(int world, int level, LevelNumberFont font);

}  // namespace zavro
