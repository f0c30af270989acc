/*
 * Builds one bullet record from an XML element, reading each attribute independently, so create()
 * returns a record for any non-null element, however sparse.
 */
#include "data/Box2dBulletInfo.h"

#include "data/RealAttributes.h"
#include "data/RecordAttributes.h"

namespace zavro {

namespace {
float realOf(const tinyxml2::XMLElement* element, const char* name) {
    return static_cast<float>(realAttribute(element, name).value_or(0));
}
}  // namespace

std::unique_ptr<Box2dBulletInfo> Box2dBulletInfo::create(const tinyxml2::XMLElement* element) {
    if (!element) return nullptr;
    std::unique_ptr<Box2dBulletInfo> info(new Box2dBulletInfo());
    info->type_ = static_cast<Box2dBulletType>(intAttribute(element, "bulletType").value_or(0));
    info->explodeRadius_ = realOf(element, "bulletRadius");
    info->delayExplodeTime_ = realOf(element, "delayExplode");
    // The percentage of speed a bounce takes away.
    if (std::optional<double> speedLoss = realAttribute(element, "speedLoss")) {
        // A loss of 30 gives 1 - 0.3 = 0.7. Absence is handled apart because a default loss of 0
        // would mean a full bounce of 1.
        info->restitution_ = static_cast<float>(1.0 - *speedLoss / 100.0);
    }
    info->childrenCount_ = intAttribute(element, "generateChildNum").value_or(0);
    info->childrenAngle_ = realOf(element, "bulletAngle");
    return info;
}

}  // namespace zavro
