/*
 * Jitters a node by setting a fresh random offset from a stored origin on each update, and sets
 * the node back on that origin in stop().
 */
#include "engine/actions/ShakeAction.h"

#include "engine/random/RangeRand.h"
#include "engine/scene/Node.h"

namespace stage {

ShakeAction* ShakeAction::actionWithDuration(float duration, float strengthX, float strengthY,
                                             const stage::Vec2& origin) {
    return stage::createAutoreleased<ShakeAction>(duration, strengthX, strengthY, origin);
}

ShakeAction* ShakeAction::actionWithDuration(float duration, float strength,
                                             const stage::Vec2& origin) {
    return actionWithDuration(duration, strength, strength, origin);
}

bool ShakeAction::init(float duration, float strengthX, float strengthY,
                       const stage::Vec2& origin) {
    strengthX_ = strengthX;
    strengthY_ = strengthY;
    origin_ = origin;
    return initWithDuration(duration);
}

void ShakeAction::update(float) {
    // Two statements: x is drawn before y, whatever the compiler's order.
    float dx = fgRangeRand(-strengthX_, strengthX_);
    float dy = fgRangeRand(-strengthY_, strengthY_);
    // The offset is added to the origin and not to the current position, so offsets do not pile
    // up: with origin x 100 and strength 5, x stays between 95 and 105.
    target_->setPosition(origin_ + stage::Vec2{dx, dy});
}

void ShakeAction::stop() {
    // Runs before the base class stop, while target_ is still the node to restore; without a
    // target there is nothing to move.
    if (target_) target_->setPosition(origin_);
    ActionInterval::stop();
}

ShakeAction* ShakeAction::clone() const {
    return actionWithDuration(getDuration(), strengthX_, strengthY_, origin_);
}

ShakeAction* ShakeAction::reverse() const { return clone(); }

}  // namespace stage
