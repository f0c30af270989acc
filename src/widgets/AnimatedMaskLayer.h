#pragma once
// AnimatedMaskLayer: a black layer over the whole window that fades in to
// opacity 128 behind a pop-up panel and out again. While it is in the scene
// it claims and swallows every touch (targeted handler of priority 0), so
// nothing registered before it hears a touch; the back key stops at it
// too. The game manager keeps one.
#include <string>

#include "engine/events/KeyboardDispatcher.h"
#include "engine/events/TouchHandler.h"
#include "engine/scene/Layer.h"

namespace zavro {

class AnimatedMaskLayer : public stage::ColorLayer, public stage::TouchHandler, public stage::KeyboardHandler {
public:
    static AnimatedMaskLayer* create();
    // Removes the layer from its parent and gives back the reference its
    // keeper took; null is ignored.
    static void destroy(AnimatedMaskLayer* layer);

    bool init() override;
    // Moves the layer to `parent` at `zOrder` and `position` and fades it in
    // over one second.
    void show(stage::Node* parent, const stage::Vec2& position, int zOrder);
    // Removes it at once, or after fading out over one second from the
    // opacity it has.
    void hide(bool animated);

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(stage::Touch&) override { return true; }
    bool onKeyPressed(const std::string& key) override { return key == "Back"; }
};

}  // namespace zavro
