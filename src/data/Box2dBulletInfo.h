#pragma once
// Box2dBulletInfo: the catalogue record of one bullet kind, read from a
// "bullet" element of the bullet setting file. Every field is 0 when its
// attribute is absent; the restitution is 1 - "speedLoss" / 100, so a record
// without "speedLoss" does not bounce at all. Records are made only by
// create() and owned by the catalogue.
#include <memory>

#include <tinyxml2.h>

#include "data/Box2dBulletType.h"

namespace zavro {

class Box2dBulletInfo {
public:
    // Null for a null element.
    static std::unique_ptr<Box2dBulletInfo> create(const tinyxml2::XMLElement* element);

    Box2dBulletType getType() const { return type_; }
    // Pixels; the radius of the explosion, not of the body.
    float getExplodeRadius() const { return explodeRadius_; }
    float getDelayExplodeTime() const { return delayExplodeTime_; }
    float getRestitution() const { return restitution_; }
    // Bullets one shot produces, the first included; 0 and 1 mean one.
    int getChildrenCount() const { return childrenCount_; }
    // Degrees between neighbouring split bullets.
    float getChildrenAngle() const { return childrenAngle_; }

private:
    Box2dBulletInfo() = default;

    Box2dBulletType type_ = kBulletLvse;
    float explodeRadius_ = 0;
    float delayExplodeTime_ = 0;
    float restitution_ = 0;
    int childrenCount_ = 0;
    float childrenAngle_ = 0;
};

}  // namespace zavro
