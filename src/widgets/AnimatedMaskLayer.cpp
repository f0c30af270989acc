/*
 * Fades a black layer in behind other content and out again, holding touches and the back key
 * while it is in the scene. show moves the layer to a parent and starts the fade; hide removes it
 * at once or at the end of a fade. Entering and leaving the scene add and remove both input
 * handlers.
 */
#include "widgets/AnimatedMaskLayer.h"

#include "engine/actions/FadeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Sequence.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"

namespace zavro {

namespace {

constexpr unsigned char kShownOpacity = 128;
constexpr float kFadeSeconds = 1;

}  // namespace

AnimatedMaskLayer* AnimatedMaskLayer::create() { return stage::createAutoreleased<AnimatedMaskLayer>(); }

void AnimatedMaskLayer::destroy(AnimatedMaskLayer* layer) {
    if (!layer) return;
    layer->removeFromParent();
    layer->release();
}

// Starts fully transparent, so the first show fades up from 0.
bool AnimatedMaskLayer::init() { return ColorLayer::init({0, 0, 0, 0}); }

void AnimatedMaskLayer::show(stage::Node* parent, const stage::Vec2& position, int zOrder) {
    if (!parent) return;
    // Leaving the old parent may drop the last reference before the new parent takes its own; this
    // one bridges the gap.
    stage::RefPtr<AnimatedMaskLayer> keep(this);
    removeFromParent();
    parent->addChild(this, zOrder);
    setPosition(position);
    runAction(stage::Sequence::create({stage::FadeTo::create(kFadeSeconds, kShownOpacity),
                                       stage::CallFunc::create([this] { stopAllActions(); })}));
}

void AnimatedMaskLayer::hide(bool animated) {
    if (!animated) {
        removeFromParent();
        return;
    }
    // Ends a fade-in still under way, which would otherwise work on the same opacity as the
    // fade-out.
    stopAllActions();
    runAction(stage::Sequence::create({stage::FadeTo::create(kFadeSeconds, 0),
                                       stage::RemoveSelf::create()}));
}

void AnimatedMaskLayer::onEnter() {
    // Before the children enter, so that a touch group inside is asked first.
    stage::Director::getInstance().getTouchDispatcher().addTargetedHandler(this, 0, true);
    stage::KeyboardDispatcher::getInstance().addHandler(this);
    ColorLayer::onEnter();
}

void AnimatedMaskLayer::onExit() {
    stage::Director::getInstance().getTouchDispatcher().removeHandler(this);
    stage::KeyboardDispatcher::getInstance().removeHandler(this);
    ColorLayer::onExit();
}

}  // namespace zavro
