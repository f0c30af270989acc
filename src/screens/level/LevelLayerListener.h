#pragma once
// LevelLayerListener: what the level grid tells its scene. Not owned.

namespace zavro {

class LevelLayerListener {
public:
    virtual ~LevelLayerListener() = default;

    // Play was pressed with strength below 1: the scene shows the strength
    // panel over the level info panel.
    virtual void onLevelLayerStrengthLacked() = 0;
};

}  // namespace zavro
