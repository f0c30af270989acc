#include "widgets/MaskLayer.h"

#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"

namespace zavro {

namespace {

constexpr unsigned char kMaskOpacity = 128;

}  // namespace

MaskLayer* MaskLayer::create() { return stage::createAutoreleased<MaskLayer>(); }

void MaskLayer::destroy(MaskLayer* layer) {
    if (!layer) return;
    layer->removeFromParent();
    layer->release();
}

bool MaskLayer::init() { return ColorLayer::init({0, 0, 0, kMaskOpacity}); }

void MaskLayer::show(stage::Node* parent, const stage::Vec2& position, int zOrder) {
    if (!parent || getParent() == parent) return;
    // The parent's hold is what keeps a mask made for one use alive.
    stage::RefPtr<MaskLayer> keep(this);
    removeFromParent();
    parent->addChild(this, zOrder);
    setPosition(position);
}

void MaskLayer::hide() { removeFromParent(); }

void MaskLayer::onEnter() {
    // Before the children enter, so that a touch group inside is asked first
    // and a button inside hears the back key first.
    stage::Director::getInstance().getTouchDispatcher().addTargetedHandler(this, 0, true);
    stage::KeyboardDispatcher::getInstance().addHandler(this);
    ColorLayer::onEnter();
}

void MaskLayer::onExit() {
    stage::Director::getInstance().getTouchDispatcher().removeHandler(this);
    stage::KeyboardDispatcher::getInstance().removeHandler(this);
    ColorLayer::onExit();
}

}  // namespace zavro
