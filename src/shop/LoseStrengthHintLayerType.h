#pragma once
// LoseStrengthHintLayerType: what the player asked for when the warning
// about losing the play's strength was shown.

namespace zavro {

enum LoseStrengthHintLayerType {
    LoseStrengthHintRestart = 0,  // restart the level
    LoseStrengthHintHome = 1,     // go back home
};

}  // namespace zavro
