#pragma once
// LoseStrengthHintLayer: the warning shown in a level before restarting it
// or going home, both of which cost the play's strength. Its buttons are
// ignored while the card opens; then confirm tells the observer the type
// the panel was made with, and both cancel buttons tell it the player
// declined. The observer removes the panel. It claims every touch while on
// screen.
#include <memory>

#include "engine/base/RefPtr.h"
#include "engine/events/TouchHandler.h"
#include "engine/scene/Layer.h"
#include "engine/ui/widgets/LayoutAction.h"
#include "engine/ui/widgets/Widget.h"
#include "shop/LoseStrengthHintLayerObserver.h"

namespace stage::ui {
class TouchGroup;
}

namespace zavro {

class LoseStrengthHintLayer : public stage::ColorLayer, public stage::TouchHandler {
public:
    static constexpr const char* kLayoutFile = "panelkit/LoseStrengthUI/tilimianban_1.json";

    static LoseStrengthHintLayer* create(bool dim, LoseStrengthHintLayerType type);
    using stage::ColorLayer::init;
    bool init(bool dim, LoseStrengthHintLayerType type);

    void registerObserver(LoseStrengthHintLayerObserver* observer) { observer_ = observer; }
    void unregisterObserver() { observer_ = nullptr; }

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(stage::Touch&) override { return true; }

    LoseStrengthHintLayerType getType() const { return type_; }
    bool isOpening() const { return openAction_.get() != nullptr; }
    stage::ui::TouchGroup* getTouchGroup() const { return uiGroup_; }

private:
    void onAnimationFinished();
    void onButtonTouch(stage::ui::Widget* sender, stage::ui::TouchEventType type);

    LoseStrengthHintLayerObserver* observer_ = nullptr;
    stage::ui::TouchGroup* uiGroup_ = nullptr;  // a child
    LoseStrengthHintLayerType type_ = LoseStrengthHintRestart;
    stage::RefPtr<stage::ui::LayoutAction> openAction_;
    std::shared_ptr<bool> openCallback_;  // alive while the end may still be heard
};

}  // namespace zavro
