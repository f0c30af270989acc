/*
 * Builds a block's sprite and body from its layout element and drives its motion with actions run
 * on the sprite. init copies the element's values, and move then picks a circle or a route. A
 * route is a chain: each leg ends in a callback that picks the next leg from routeIndex_ and
 * forward_, so stopping the sprite's actions breaks the chain. Points are stored without the
 * origin, which is added when a target is set.
 */
#include "physics/Box2dBlock.h"

#include <algorithm>
#include <numbers>

#include <box2d/box2d.h>

#include "data/PhysicsUnits.h"
#include "engine/actions/CircleByAction.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/files/FileUtils.h"
#include "engine/sprites/PhysicsSprite.h"

namespace zavro {

namespace {

// Pixels per metre of half extent: the body is 2 * 32 / 59.2 (about 1.081)
// times the picture's size.
constexpr float kHalfExtentScale = 59.2f;

}  // namespace

Box2dBlock* Box2dBlock::create(const BlockElement& element, b2World* world, const stage::Vec2& origin, int worldId) {
    return stage::createAutoreleased<Box2dBlock>(element, world, origin, worldId);
}

std::string Box2dBlock::pictureOf(const std::string& blockName) { return "GameImages/blocks/" + blockName + ".png"; }

std::string Box2dBlock::pictureOf(const std::string& blockName, int worldId) {
    const std::string own = "GameImages/blocks/" + std::to_string(worldId) + "/" + blockName + ".png";
    return stage::FileUtils::isFileExist(own) ? own : pictureOf(blockName);
}

// The scaled sizes are half extents. A picture of 64 by 32 pixels gives hx 1.081 and hy 0.541: a
// box about 2.16 by 1.08 metres, or a circle of radius 0.541, as the smaller side decides.
std::unique_ptr<b2Shape> Box2dBlock::bodyShape(int type, const stage::Size& pictureSize) {
    const float hx = pictureSize.width / kHalfExtentScale;
    const float hy = pictureSize.height / kHalfExtentScale;
    if (type == kSprint || type == kCollectible) {
        auto circle = std::make_unique<b2CircleShape>();
        circle->m_radius = std::min(hx, hy);
        return circle;
    }
    auto box = std::make_unique<b2PolygonShape>();
    box->SetAsBox(hx, hy);
    return box;
}

// Box2D angles grow counterclockwise, so a clockwise turn is written as the rest of a full circle:
// 90 gives 1.5 pi, the same heading as minus 90 degrees. Zero and below give no turn.
float Box2dBlock::bodyTurn(int blockAngle) {
    if (blockAngle <= 0) return 0;
    return static_cast<float>((2.0 - blockAngle / 180.0) * std::numbers::pi);
}

bool Box2dBlock::init(const BlockElement& element, b2World* world, const stage::Vec2& origin, int worldId) {
    if (!Box2dObject::init() || !world) return false;
    origin_ = origin;
    type_ = element.blockType;
    name_ = element.blockName;
    speed_ = element.blockSpeed;
    explodeRadius_ = element.blockExplodeRange;
    angle_ = element.blockAngle;
    rotate_ = element.rotateLoop;
    rotateSpeed_ = element.rotateSpeed;
    actionPoints_ = element.roadLinkPoints;
    roadLoop_ = element.roadLoop;
    center_ = element.center.value_or(stage::Vec2());
    circleDirection_ = element.circleDirection();
    turnWithCircle_ = element.rotate;

    stage::PhysicsSprite* sprite = stage::PhysicsSprite::create(pictureOf(name_, worldId));
    pictureSize_ = sprite->getContentSize();
    addChild(sprite);

    const std::unique_ptr<b2Shape> shape = bodyShape(type_, pictureSize_);
    setBody(createStandingBody(world, element.position(origin), shape.get()), sprite);
    // The position, origin included, belongs to the body and its sprite, so the block node itself
    // adds no offset.
    setPosition(0, 0);
    return true;
}

bool Box2dBlock::canBeHurt() const {
    return type_ == kBomb || type_ == kCollectible || type_ == kTimeBonus || type_ == kTimePenalty;
}

void Box2dBlock::move() {
    // Written as a negation so that NaN is refused too; both kinds of motion divide by the speed.
    if (!(speed_ > 0) || !getSprite()) return;
    if (circleDirection_ != 0) {
        startCircling();
    } else {
        startRoute();
    }
}

void Box2dBlock::startCircling() {
    // The sign of circleDirection_ sets the sense of the turn. A speed of 60 takes 3 seconds per
    // revolution.
    stage::CircleByAction* circle = stage::CircleByAction::create(180 / speed_, center_ + origin_,
                                                    static_cast<float>(circleDirection_ * 360), turnWithCircle_);
    getSprite()->runAction(stage::RepeatForever::create(circle));
}

void Box2dBlock::startRoute() {
    std::size_t n = actionPoints_.size();
    if (n < 2) return;
    durations_.clear();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // Entry i times the leg between points i and i + 1, in either direction. Points (0,0),
        // (300,0) and (300,100) at speed 100 give 3 and 1 seconds; a closed route adds about 3.16
        // for the way back to point 0.
        durations_.push_back(actionPoints_[i].distance(actionPoints_[i + 1]) / speed_);
    }
    if (roadLoop_) durations_.push_back(actionPoints_[n - 1].distance(actionPoints_[0]) / speed_);
    moveTo(1, durations_[0]);
    routeIndex_ = 1;
}

void Box2dBlock::moveTo(int point, float seconds) {
    stage::Vec2 target = actionPoints_[static_cast<std::size_t>(point)] + origin_;
    getSprite()->runAction(stage::Sequence::create(
        {stage::MoveTo::create(seconds, target), stage::CallFunc::create([this] { changeAction(); })}));
}

void Box2dBlock::changeAction() {
    if (forward_) {
        forwardLeg();
    } else {
        backwardLeg();
    }
}

// Runs on arrival at point routeIndex_. With three points, arriving at 2 heads for 0 on a closed
// route; an open one turns round, and backwardLeg heads for 1.
void Box2dBlock::forwardLeg() {
    int n = static_cast<int>(actionPoints_.size());
    int i = routeIndex_;
    routeIndex_ = i + 1;
    if (roadLoop_ && i + 1 == n) {
        moveTo(0, durations_[static_cast<std::size_t>(i)]);
        routeIndex_ = 0;
    } else if (i + 1 >= n) {
        forward_ = false;
        routeIndex_ = n - 1;
        backwardLeg();
    } else {
        moveTo(i + 1, durations_[static_cast<std::size_t>(i)]);
    }
}

// Steps the index down before use, so the leg from j + 1 to j takes entry j. Past point 0 it turns
// forward again and heads for 1. The two turns cannot call each other endlessly, as startRoute
// demands two points.
void Box2dBlock::backwardLeg() {
    int j = --routeIndex_;
    if (j < 0) {
        forward_ = true;
        routeIndex_ = 0;
        forwardLeg();
    } else {
        moveTo(j, durations_[static_cast<std::size_t>(j)]);
    }
}

void Box2dBlock::pauseMoving() {
    if (getSprite()) getSprite()->pause();
}

void Box2dBlock::resumeMoving() {
    if (getSprite()) getSprite()->resume();
}

void Box2dBlock::destroy() {
    Box2dObject::destroy();
    if (getSprite()) getSprite()->stopAllActions();
}

void Box2dBlock::onExit() {
    Box2dObject::onExit();
    // These are the block's own callbacks and actions; the motion runs on the sprite.
    unscheduleAllCallbacks();
    stopAllActions();
}

}  // namespace zavro
