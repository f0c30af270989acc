#pragma once
// MaskLayer: a half-transparent black layer (opacity 128) over the whole
// window that darkens what lies behind a panel. It is a targeted touch
// handler of priority 0 while in the scene, yet claims no touch, so what lies
// below still answers. The game manager keeps one that screens move between
// parents with show and hide. It lets the back key through too; a mask that
// claims every touch holds the back key as well, so the screen below does
// not hear it.
#include <string>

#include "engine/events/KeyboardDispatcher.h"
#include "engine/events/TouchHandler.h"
#include "engine/scene/Layer.h"

namespace zavro {

class MaskLayer : public stage::ColorLayer, public stage::TouchHandler, public stage::KeyboardHandler {
public:
    static MaskLayer* create();
    // Removes the layer from its parent and gives back the reference its
    // keeper took; null is ignored.
    static void destroy(MaskLayer* layer);

    bool init() override;
    // Nothing when `parent` is already the parent; otherwise moves the layer
    // there at `zOrder` and `position`.
    void show(stage::Node* parent, const stage::Vec2& position, int zOrder);
    void hide();

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(stage::Touch&) override { return false; }
    bool onKeyPressed(const std::string&) override { return false; }
};

}  // namespace zavro
