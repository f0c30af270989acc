#pragma once
// LevelInfoLayerListener: told what the player does on a level info panel.
// The battle layer and the level select layer listen; panels never own or
// delete their listener.

namespace zavro {

class LevelInfoLayerListener {
public:
    virtual ~LevelInfoLayerListener() = default;
    virtual void onLevelInfoLayerAnimationFinished(int world, int level) = 0;
    virtual void onLevelInfoLayerClosed() = 0;
    // The panel is being destroyed: forget any pointer to it.
    virtual void onLevelInfoLayerDealloced() = 0;
    // Play was pressed; any chosen items are already spent and held by the
    // game manager as purchased items.
    virtual void onLevelInfoLayerSelectedPlayButton(int world, int level) = 0;
};

}  // namespace zavro
