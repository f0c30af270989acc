#pragma once
// MenuItem: a button inside a Menu. The menu selects the item under a finger
// when it goes down, unselects it when the finger leaves it and activates it
// when the finger lifts over it; activation calls the item's call-back with
// the item. A disabled item is never selected nor activated. The item a
// player taps to close its panel or go back can be set to answer the back
// key, which then activates it (see BackKeyHook).
//
// The press animation: while selected the item grows to kMenuItemPressScale
// times its resting scale over kMenuItemPressTime seconds, and shrinks back
// when unselected. It is on by default and can be switched off. The anchor
// point is the centre; the item answers touches on its content rectangle.
#include <functional>
#include <memory>

#include "engine/scene/BackKeyHook.h"
#include "engine/scene/Node.h"

namespace stage {

class MenuItem;

using MenuItemCallback = std::function<void(MenuItem*)>;

inline constexpr float kMenuItemPressScale = 1.2f;
inline constexpr float kMenuItemPressTime = 0.1f;

class MenuItem : public Node {
public:
    static MenuItem* create(MenuItemCallback callback = nullptr);
    bool init() override { return init(nullptr); }
    bool init(MenuItemCallback callback);

    void setCallback(MenuItemCallback callback) { callback_ = std::move(callback); }

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }

    bool isPressAnimationEnabled() const { return pressAnimation_; }
    void setPressAnimationEnabled(bool enabled);

    void setBackKey(bool enabled);

    // From the menu.
    virtual void selected();
    virtual void unselected();
    void activate();

    // Whether a world point lies on the item's content rectangle.
    bool containsWorldPoint(const Vec2& worldPoint) const;

    // Enabled, and visible with all its ancestors.
    bool isTouchable() const override;

    void onEnter() override;
    void onExit() override;

private:
    void animatePress(float factor);

    MenuItemCallback callback_;
    bool enabled_ = true;
    bool selected_ = false;
    bool pressAnimation_ = true;
    float restScaleX_ = 1;
    float restScaleY_ = 1;
    std::unique_ptr<BackKeyHook> backKey_;
};

}  // namespace stage
