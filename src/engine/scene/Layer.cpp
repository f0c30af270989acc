/*
 * Sets up layers as window-sized nodes and paints the rectangle of ColorLayer. Its colour is split
 * into the node's colour and opacity at init and put together again in draw from the displayed
 * values, so later changes and those cascaded from parents show too.
 */
#include "engine/scene/Layer.h"

#include "engine/director/Director.h"
#include "engine/scene/Renderer.h"

namespace stage {

Layer* Layer::create() { return createAutoreleased<Layer>(); }

bool Layer::init() {
    // Position now places the lower left corner, while rotation and scale still work about the
    // centre anchor.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

ColorLayer* ColorLayer::create(const Color4B& color) {
    return createAutoreleased<ColorLayer>(color);
}

ColorLayer* ColorLayer::create(const Color4B& color, float width, float height) {
    return createAutoreleased<ColorLayer>(color, width, height);
}

bool ColorLayer::init(const Color4B& color) {
    Size win = Director::getInstance().getWinSize();
    return init(color, win.width, win.height);
}

bool ColorLayer::init(const Color4B& color, float width, float height) {
    Layer::init();
    // Replaces the window size that Layer::init has set.
    setContentSize({width, height});
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

void ColorLayer::draw(Renderer& renderer) {
    const Color3B& c = getDisplayedColor();
    renderer.fillRect(nodeToWorldTransform(), getContentSize(),
                      {c.r, c.g, c.b, getDisplayedOpacity()});
}

}  // namespace stage
