#pragma once
// PasterLayer: the sticker album, a full-screen overlay that shows one world
// at a time under its title and how stickers are earned: twenty slots in
// rows of four, each holding the level's sticker when the level was
// finished with three stars, and the label "W/5" between the buttons. The
// arrows and a swipe of more than 20 pixels turn to the next or previous
// world, round from 5 to 1; the home button closes the album (through the
// listener when there is one). It claims every touch while visible.
#include "engine/base/Geometry.h"
#include "engine/events/TouchHandler.h"
#include "engine/scene/Layer.h"
#include "engine/ui/widgets/Widget.h"
#include "widgets/PasterLayerListener.h"

namespace stage::ui {
class Button;
class Layout;
class LabelAtlas;
class TouchGroup;
}  // namespace stage::ui

namespace zavro {

class PasterLayer : public stage::ColorLayer, public stage::TouchHandler {
public:
    static constexpr const char* kSlotLayoutFile = "panelkit/PasterFadeIn/tietuguajian_1.json";
    static constexpr const char* kHomeButton = "GameImages/pasters/ui/home_button.png";
    static constexpr const char* kHomeButtonSelected = "GameImages/pasters/ui/home_button_selected.png";
    static constexpr const char* kRightButton = "GameImages/pasters/ui/right_button.png";
    static constexpr const char* kRightButtonSelected = "GameImages/pasters/ui/right_button_selected.png";
    static constexpr const char* kLeftButton = "GameImages/pasters/ui/left_button.png";
    static constexpr const char* kLeftButtonSelected = "GameImages/pasters/ui/left_button_selected.png";
    static constexpr const char* kBackground = "GameImages/pasters/ui/background.png";
    static constexpr const char* kFrame = "GameImages/pasters/ui/frame.png";
    static constexpr const char* kTitle = "GameImages/pasters/ui/title.png";
    static constexpr const char* kCountPlate = "GameImages/pasters/ui/count_plate.png";
    static constexpr int kWorlds = 5;
    static constexpr int kStickersPerWorld = 20;
    static constexpr float kSwipeDistance = 20;

    static PasterLayer* create();
    bool init() override;

    void registerListener(PasterLayerListener* listener) { listener_ = listener; }
    void unregisterListener() { listener_ = nullptr; }
    // Shows the world's slots (worlds above 5 show the default sticker).
    void refreshWithWorld(int world);
    void toLeftShelf();
    void toRightShelf();

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(stage::Touch& touch) override;
    void onTouchEnded(stage::Touch& touch) override;

    int getWorld() const { return world_; }
    stage::ui::TouchGroup* getTouchGroup() const { return group_; }
    stage::ui::Layout* getShelf() const { return shelf_; }
    stage::ui::LabelAtlas* getWorldLabel() const { return worldLabel_; }

private:
    void buildPage(const stage::Size& size);
    stage::ui::Button* addButton(const char* name, const char* normal, const char* pressed,
                                 const stage::Vec2& position);
    void onButtonTouch(stage::ui::Widget* sender, stage::ui::TouchEventType type);
    void close();

    PasterLayerListener* listener_ = nullptr;
    stage::ui::TouchGroup* group_ = nullptr;  // a child
    stage::ui::Layout* page_ = nullptr;        // in the group: the frame and the shelf
    stage::ui::Layout* shelf_ = nullptr;       // in the page
    stage::ui::LabelAtlas* worldLabel_ = nullptr;
    stage::ui::Button* homeButton_ = nullptr;
    stage::ui::Button* leftButton_ = nullptr;
    stage::ui::Button* rightButton_ = nullptr;
    int world_ = 1;
    stage::Vec2 touchStart_;
};

}  // namespace zavro
