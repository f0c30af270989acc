#pragma once
// Menu: a layer of menu items that takes touches as a whole. While it is in
// the running scene it is one targeted, swallowing handler of the director's
// touch dispatcher at its touch priority (kDefaultMenuTouchPriority unless
// set, so menus sit above ordinary layers). A touch belongs to the menu
// only when it begins on an enabled, visible item of a visible, enabled
// menu; that item is selected, the finger moving onto another item selects
// that one instead and moving off every item unselects; lifting the finger
// over the selected item activates it. One finger at a time.
//
// Items are the menu's MenuItem children; other children are only drawn.
// Where items overlap, the one drawn on top wins. The menu is placed by its
// origin, at (0, 0) unless moved, and spans the window.
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/events/TouchHandler.h"
#include "engine/scene/Layer.h"
#include "engine/ui/menus/MenuItem.h"

namespace stage {

inline constexpr int kDefaultMenuTouchPriority = -128;

class Menu : public Layer, public TouchHandler {
public:
    static Menu* create(const std::vector<MenuItem*>& items = {});
    ~Menu() override;
    bool init() override { return init({}); }
    bool init(const std::vector<MenuItem*>& items);

    int getTouchPriority() const { return touchPriority_; }
    void setTouchPriority(int priority);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    // The item under the finger that the menu follows, if any.
    MenuItem* getSelectedItem() const { return selectedItem_.get(); }

    void onEnter() override;
    void onExit() override;

    bool onTouchBegan(Touch& touch) override;
    void onTouchMoved(Touch& touch) override;
    void onTouchEnded(Touch& touch) override;
    void onTouchCancelled(Touch& touch) override;

private:
    MenuItem* itemAt(const Vec2& worldPoint) const;
    void select(MenuItem* item);
    void endTracking();

    int touchPriority_ = kDefaultMenuTouchPriority;
    bool enabled_ = true;
    bool tracking_ = false;
    int touchId_ = 0;
    RefPtr<MenuItem> selectedItem_;
};

}  // namespace stage
