#pragma once
// DevilTutorialLayer: the picture that introduces a new devil or block,
// "GameImages/devil_tutorial/<resource>.png" of the level, shown in the
// layout "panelkit/DevilTutorial/DevilTutorial.json" over the dimmed battle
// with its action "1" played once. Its button "Button_3" closes it: the
// observer hears it, or without one the panel removes itself. While visible
// it claims every touch (priority 0); the layout's own touch group sits
// above it.
#include <memory>
#include <string>

#include "battle/tutorial/DevilTutorialLayerObserver.h"
#include "engine/base/RefPtr.h"
#include "engine/events/TouchHandler.h"
#include "engine/scene/Layer.h"
#include "engine/ui/widgets/LayoutAction.h"
#include "engine/ui/widgets/Widget.h"

namespace stage::ui {
class TouchGroup;
}  // namespace stage::ui

namespace zavro {

class GameLevelData;

class DevilTutorialLayer : public stage::ColorLayer, public stage::TouchHandler {
public:
    static constexpr const char* kLayoutFile = "panelkit/DevilTutorial/DevilTutorial.json";
    static constexpr const char* kActionFile = "DevilTutorial.json";
    static constexpr const char* kPictureFormat = "GameImages/devil_tutorial/%s.png";
    // The picture of a level's devil_block_tutorial resource.
    static std::string pictureOf(const std::string& resource);

    // Null for a null level.
    static DevilTutorialLayer* create(const GameLevelData* levelData);
    DevilTutorialLayer();
    ~DevilTutorialLayer() override;
    using stage::ColorLayer::init;
    bool init(const GameLevelData* levelData);

    void registerObserver(DevilTutorialLayerObserver* observer) { observer_ = observer; }
    void unregisterObserver() { observer_ = nullptr; }

    // Plays the layout's action "1" once, from the start.
    void playAnimation();

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(stage::Touch&) override { return isVisible(); }

    // What the battle layer and the tests look at.
    stage::ui::TouchGroup* getTouchGroup() const { return uiGroup_; }
    stage::ui::Widget* getLayout() const { return layout_; }
    stage::ui::LayoutAction* getAction() const { return action_.get(); }
    // The picture path the image was given ("" without a layout).
    const std::string& getPicturePath() const { return picturePath_; }

private:
    void onCloseTouch(stage::ui::Widget* sender, stage::ui::TouchEventType type);
    void close();

    stage::ui::TouchGroup* uiGroup_ = nullptr;  // a child
    stage::ui::Widget* layout_ = nullptr;       // null when the file is missing
    DevilTutorialLayerObserver* observer_ = nullptr;
    stage::RefPtr<stage::ui::LayoutAction> action_;
    std::shared_ptr<bool> callback_;  // alive while the action's end may still be heard
    std::string picturePath_;
};

}  // namespace zavro
