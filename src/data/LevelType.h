#pragma once
// The kind of a story level. The level file may carry other values up to 9;
// they are kept as they are, so the type holds any int.

namespace zavro {

enum LevelType : int {
    LevelTypeNormal = 1,  // a limited supply of bullets
    LevelTypeTime = 2,    // a countdown
};

}  // namespace zavro
