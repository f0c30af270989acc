#pragma once
// LevelScene: the level select of one world: the top bar without its
// function menu, the world's background picture behind the bar, and the
// level grid above. The top bar's strength item and a play without strength
// open the strength panel over the shared animated mask; buying a refill
// there adds five points.
#include "engine/scene/Scene.h"
#include "screens/level/LevelLayerListener.h"
#include "shop/BaseLayerListener.h"
#include "shop/StrengthHintLayerObserver.h"

namespace zavro {

class BaseLayer;
class LevelLayer;
class StrengthHintLayer;

class LevelScene : public stage::Scene,
                   public BaseLayerListener,
                   public LevelLayerListener,
                   public StrengthHintLayerObserver {
public:
    // The backdrop of a world's level select: %d is the world.
    static constexpr const char* kBackground = "GameImages/background/%d.png";
    // Null when initialisation fails.
    static LevelScene* create(int world);
    using stage::Scene::init;
    bool init(int world);

    void showStrengthHintLayer();
    void removeStrengthHintLayer();

    // BaseLayerListener
    void onBaseLayerStrengthSelected() override { showStrengthHintLayer(); }
    // LevelLayerListener
    void onLevelLayerStrengthLacked() override { showStrengthHintLayer(); }
    // StrengthHintLayerObserver
    void onStrengthHintLayerClosed() override;
    void onStrengthHintLayerPurchaseSelected() override;

    // What the tests look at.
    BaseLayer* getBaseLayer() const { return baseLayer_; }
    LevelLayer* getLevelLayer() const { return levelLayer_; }
    StrengthHintLayer* getStrengthHintLayer() const { return strengthHintLayer_; }

private:
    BaseLayer* baseLayer_ = nullptr;    // a child
    LevelLayer* levelLayer_ = nullptr;  // a child
    StrengthHintLayer* strengthHintLayer_ = nullptr;  // a child while shown
};

}  // namespace zavro
