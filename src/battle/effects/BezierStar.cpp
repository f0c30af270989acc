#include "battle/effects/BezierStar.h"

#include "engine/actions/BezierActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Sequence.h"
#include "engine/random/RangeRand.h"
#include "engine/sprites/Sprite.h"

namespace zavro {

namespace {

// The control points lie `bulge` to the right of the first quarter of the
// way and to the left of the third, both raised by `rise`; a wide bulge
// leaves to the right first, a narrow one to the left.
stage::BezierConfig randomCurve(const stage::Vec2& from, const stage::Vec2& to) {
    stage::Vec2 mid = (from + to) * 0.5f;
    double bulge = stage::unitRand() * 800 + 100;
    double rise = (mid.y - from.y) * 0.5 * stage::unitRand();
    stage::Vec2 a{static_cast<float>(from.x + (mid.x - from.x) * 0.5 + bulge),
                  static_cast<float>(from.y + rise)};
    stage::Vec2 b{static_cast<float>(mid.x + (to.x - mid.x) * 0.5 - bulge),
                  static_cast<float>(mid.y + rise)};
    if (bulge > 250) return {a, b, to};
    return {b, a, to};
}

}  // namespace

void BezierStar::destroy(BezierStar* star) {
    if (!star) return;
    if (star->getParent()) {
        star->removeFromParent(true);
    } else {
        star->cleanup();
    }
}

bool BezierStar::init(int score, const stage::Vec2& from, const stage::Vec2& to,
                      ArrivalCallback arrival, const std::string& picture) {
    if (!Node::init()) return false;
    addChild(stage::Sprite::create(picture));
    score_ = score;
    destination_ = to;
    arrival_ = std::move(arrival);

    // The curve starts where the star stands when the flight starts, which
    // is now, before the caller can place it.
    setPosition(from);
    stage::BezierConfig curve = randomCurve(from, to);
    float duration = static_cast<float>(stage::unitRand() * 0.6 + 0.2);
    runAction(stage::Sequence::create({stage::BezierTo::create(duration, curve),
                                       stage::CallFunc::create([this] { onReachDestination(); }),
                                       stage::RemoveSelf::create()}));
    return true;
}

void BezierStar::onReachDestination() {
    if (arrival_) arrival_(this);
}

}  // namespace zavro
