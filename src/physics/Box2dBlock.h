#pragma once
// Box2dBlock: an obstacle of the playfield, built from a "block" layout
// element: a kinematic body the size of its picture (a circle for sprint
// and collectible blocks, a box for the others) drawn by a physics sprite
// that also moves it. move() starts its motion: endlessly round a circle
// (one revolution in 180 / speed seconds) or along its route, back and
// forth on an open route, round and round on a closed one, starting from
// wherever the block stands. A block whose speed is not positive stays
// still. The motion runs as actions of the sprite, so it pauses with it.
//
// Kinds: 0 wall, 1 deadly, 2 bomb, 3 sprint, 4 collectible, 5 time bonus,
// 6 time penalty; what touching each does is the controller's business.
#include <memory>
#include <string>
#include <vector>

#include "data/LevelLayout.h"
#include "engine/base/Geometry.h"
#include "physics/Box2dObject.h"

class b2Shape;
class b2World;

namespace zavro {

class Box2dBlock : public Box2dObject {
public:
    enum Kind { kWall = 0, kDeadly = 1, kBomb = 2, kSprint = 3, kCollectible = 4, kTimeBonus = 5, kTimePenalty = 6 };

    // origin: the design area's origin on screen, which offsets the element
    // and every point it moves to; worldId: the level's world, whose own
    // picture of the block it shows where there is one.
    static Box2dBlock* create(const BlockElement& element, b2World* world, const stage::Vec2& origin, int worldId);
    // "GameImages/blocks/" + name + ".png": the picture that sizes the
    // block's body, and draws it where its world has none of its own.
    static std::string pictureOf(const std::string& blockName);
    // "GameImages/blocks/" + world + "/" + name + ".png" where the assets
    // hold it, else pictureOf(blockName). A world's picture has the shared
    // one's size and outline, so only the look changes from world to world.
    static std::string pictureOf(const std::string& blockName, int worldId);
    // The body's shape for a block of that kind whose picture has that
    // size, centred on the body origin, in metres.
    static std::unique_ptr<b2Shape> bodyShape(int type, const stage::Size& pictureSize);
    // The turn, in radians, a block of that angle ("blockAngel", 0..359)
    // gets when the level starts: clockwise by the angle.
    static float bodyTurn(int blockAngle);
    using Box2dObject::init;
    bool init(const BlockElement& element, b2World* world, const stage::Vec2& origin, int worldId);

    int getType() const { return type_; }
    // Pixels.
    float getExplodeRadius() const { return explodeRadius_; }
    // Degrees, 0..359.
    int getAngle() const { return angle_; }
    bool isRotate() const { return rotate_; }
    // 1/32 radian per physics tick.
    float getRotateSpeed() const { return rotateSpeed_; }
    bool isRotateClockwise() const { return true; }
    // Kinds 2, 4, 5 and 6 are destroyed when touched.
    bool canBeHurt() const;
    const std::string& getBlockName() const { return name_; }
    const stage::Size& getPictureSize() const { return pictureSize_; }
    // Seconds of each route leg, once move() has run.
    const std::vector<float>& getDurations() const { return durations_; }
    // The route point the block is heading for; -1 before it moves.
    int getRouteIndex() const { return routeIndex_; }

    void move();
    void pauseMoving();
    void resumeMoving();

    int getObjectType() const override { return 2; }
    // Also ends the motion, which would move a body about to be destroyed.
    void destroy() override;
    void onExit() override;

private:
    void startCircling();
    void startRoute();
    void changeAction();
    void forwardLeg();
    void backwardLeg();
    void moveTo(int point, float seconds);

    int type_ = 0;
    std::string name_;
    float speed_ = 0;
    float explodeRadius_ = 0;
    int angle_ = 0;
    bool rotate_ = false;
    float rotateSpeed_ = 0;
    stage::Size pictureSize_;
    std::vector<stage::Vec2> actionPoints_;
    std::vector<float> durations_;
    bool roadLoop_ = false;
    bool forward_ = true;
    int routeIndex_ = -1;
    stage::Vec2 center_;
    stage::Vec2 origin_;
    int circleDirection_ = 0;
    bool turnWithCircle_ = true;
};

}  // namespace zavro
