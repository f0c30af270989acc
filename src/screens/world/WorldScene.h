#pragma once
// WorldScene: the world map. The top bar with its function menu, the
// animated night cover behind it, the list of worlds over both, and the
// strength panel when the top bar's strength display is touched. The two
// cover armature files are registered while the scene exists. The back key
// leads back to the main menu, when no panel over the map takes it first.
#include <string>

#include "engine/events/KeyboardDispatcher.h"
#include "engine/scene/Scene.h"
#include "screens/world/WorldLayerListener.h"
#include "shop/BaseLayerListener.h"
#include "shop/StrengthHintLayerObserver.h"

namespace zavro {

class BaseLayer;
class StrengthHintLayer;
class WorldLayer;

class WorldScene : public stage::Scene,
                   public BaseLayerListener,
                   public WorldLayerListener,
                   public StrengthHintLayerObserver,
                   public stage::KeyboardHandler {
public:
    static constexpr const char* kNightCoverFile = "armature/cover/fengmian26.2/fengmian26.2.ExportJson";
    static constexpr const char* kSceneryCoverFile = "armature/cover/fengmian26.1/fengmian26.1.ExportJson";

    // The main menu opens it with (1, true, false), the level select and
    // the battle with (world, false, false).
    static WorldScene* create(int world, bool checkIn, bool secondFlag);
    WorldScene();
    ~WorldScene() override;
    using stage::Scene::init;
    bool init(int world, bool checkIn, bool secondFlag);

    void showStrengthHintLayer();
    void removeStrengthHintLayer();

    // BaseLayerListener
    void onBaseLayerStrengthSelected() override;
    // StrengthHintLayerObserver
    void onStrengthHintLayerClosed() override;
    void onStrengthHintLayerPurchaseSelected() override;

    void onEnter() override;
    void onExit() override;
    bool onKeyPressed(const std::string& key) override;

    BaseLayer* getBaseLayer() const { return baseLayer_; }
    WorldLayer* getWorldLayer() const { return worldLayer_; }
    StrengthHintLayer* getStrengthHintLayer() const { return strengthHintLayer_; }

private:
    BaseLayer* baseLayer_ = nullptr;    // a child
    WorldLayer* worldLayer_ = nullptr;  // a child
    StrengthHintLayer* strengthHintLayer_ = nullptr;  // a child while shown
};

}  // namespace zavro
