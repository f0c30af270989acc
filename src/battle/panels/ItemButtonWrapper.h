#pragma once
// ItemButtonWrapper: one item slot of the level info panel, driving a
// button of its layout and the image behind it. An enabled slot shows the
// item's picture, the player's stock of it in a small digit label, and a
// badge: while the item is offered (kItemButtonStateAdd) a "+" button that
// buys it when the player has none, nothing while some are held; a tick
// once it is chosen for this play (kItemButtonStateSelected). Tapping it
// toggles the choice; tapping with no stock asks the listener to sell one.
// A disabled slot shows the empty-slot picture and ignores touches. The
// wrapper does not own the button or the image; the nodes it adds to the
// image are its own and go with it.
#include "battle/panels/ItemButtonListener.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/widgets/Widget.h"

namespace stage {
class LabelAtlas;
namespace ui {
class Button;
class ImageView;
}  // namespace ui
}  // namespace stage

namespace zavro {

enum ItemButtonState { kItemButtonStateAdd = 1, kItemButtonStateSelected = 2 };

class ItemButtonWrapper : public stage::Ref {
public:
    static constexpr const char* kDisabledPicture = "GameImages/items/item_disable.png";
    static constexpr const char* kAddPicture = "GameImages/items/item_add.png";
    static constexpr const char* kAddPressedPicture = "GameImages/items/item_add_selected.png";
    static constexpr const char* kSelectedPicture = "GameImages/items/item_purchased.png";
    static constexpr const char* kCountBackground = "panelkit/LevelInfoUI/1sd12.png";
    ItemButtonWrapper(stage::ui::Button* button, stage::ui::ImageView* iconImage, bool enabled, int itemId);
    ~ItemButtonWrapper() override;

    void registerItemButtonListener(ItemButtonListener* listener) { listener_ = listener; }
    int getItemId() const { return itemId_; }
    ItemButtonState getButtonState() const { return state_; }
    bool isEnable() const { return enabled_; }
    stage::ui::Button* getButton() const { return button_; }
    int getCount() const { return count_; }
    // Nothing on a disabled slot.
    void setState(ItemButtonState state);
    // Reads the stock from the account; a stock of 0 offers the item again.
    void refreshItemCount();

    // What the panel's tests look at; null until shown.
    stage::ui::Button* getAddButton() const { return addButton_.get(); }
    stage::ui::ImageView* getSelectedIcon() const { return selectedIcon_.get(); }
    stage::LabelAtlas* getCountLabel() const { return countLabel_.get(); }

private:
    void setButtonEnable();
    void setButtonDisable();
    void onTouch(stage::ui::Widget* sender, stage::ui::TouchEventType type);
    stage::Vec2 cornerOfIcon(float x, float y) const;

    stage::ui::Button* button_ = nullptr;        // not owned
    stage::ui::ImageView* iconImage_ = nullptr;  // not owned
    stage::RefPtr<stage::ui::Button> addButton_;
    stage::RefPtr<stage::ui::ImageView> selectedIcon_;
    stage::RefPtr<stage::LabelAtlas> countLabel_;
    stage::RefPtr<stage::ui::ImageView> countBackground_;
    int itemId_ = 0;
    int count_ = 0;
    ItemButtonState state_ = kItemButtonStateAdd;
    bool enabled_ = false;
    ItemButtonListener* listener_ = nullptr;
};

}  // namespace zavro
