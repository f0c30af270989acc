/*
 * Blends a node's opacity from the value read at the start to a fixed target. FadeIn and FadeOut
 * supply just the target and reuse the start and update of FadeTo; their reverses create each
 * other rather than restore the opacity found at the start.
 */
#include "engine/actions/FadeActions.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace stage {

FadeTo* FadeTo::create(float duration, unsigned char opacity) {
    return createAutoreleased<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, unsigned char opacity) {
    to_ = opacity;
    return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    // Blended as float and rounded, since a bare cast would cut off the fraction: 0 to 255 at t =
    // 0.5 is 127.5, stored as 128.
    float opacity = std::lerp(float(from_), float(to_), t);
    target_->setOpacity(static_cast<unsigned char>(std::lround(opacity)));
}

FadeTo* FadeTo::clone() const { return create(getDuration(), to_); }

FadeIn* FadeIn::create(float duration) { return createAutoreleased<FadeIn>(duration); }

FadeIn* FadeIn::clone() const { return create(getDuration()); }

FadeTo* FadeIn::reverse() const { return FadeOut::create(getDuration()); }

FadeOut* FadeOut::create(float duration) { return createAutoreleased<FadeOut>(duration); }

FadeOut* FadeOut::clone() const { return create(getDuration()); }

FadeTo* FadeOut::reverse() const { return FadeIn::create(getDuration()); }

}  // namespace stage
