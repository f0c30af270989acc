#pragma once
// Box2dBullet: one bullet in flight: a fast dynamic circle body whose
// radius follows its picture (the picture size / 3.7 in pixels; a missing
// picture has the sprite's fallback size), bouncing with its kind's
// restitution (0.9 without a catalogue record) and never colliding with
// other bullets. Its lifetime runs on the node's own scheduler, so it runs
// only while the bullet is in the running scene and pauses with it; at the
// end the expiry callback gets the bullet. The per-kind rules the combat
// asks for (speed, lifetime, hit counts, energy, explosion radius) live here.
#include <functional>
#include <set>
#include <string>

#include "data/Box2dBulletType.h"
#include "engine/base/Geometry.h"
#include "physics/Box2dObject.h"
#include "physics/BulletStatus.h"

class b2World;
struct b2Vec2;

namespace zavro {

class Box2dBulletInfo;

class Box2dBullet : public Box2dObject {
public:
    using ExpiryCallback = std::function<void(stage::Node*)>;

    // What a bullet learns from its battle: its kind's catalogue record
    // (null: none) and the items bought for the play (null: none), which the
    // battle keeps alive.
    struct Supplies {
        const Box2dBulletInfo* info = nullptr;
        const std::set<int>* purchasedItems = nullptr;
    };

    // position in pixels, velocity in metres per second.
    static Box2dBullet* create(Box2dBulletType type, bool yin, const stage::Vec2& position,
                               const b2Vec2& velocity, b2World* world, const Supplies& supplies,
                               ExpiryCallback onExpire);
    using Box2dObject::init;
    bool init(Box2dBulletType type, bool yin, const stage::Vec2& position, const b2Vec2& velocity,
              b2World* world, const Supplies& supplies, ExpiryCallback onExpire);

    // Metres per second at the shot: 3 for kind 5, 10 for kind 6, else 30.
    static float launchSpeed(Box2dBulletType type);
    // Seconds: 15 for kinds 5 and 6, else 5.
    static float lifetime(Box2dBulletType type);
    // "GameImages/bullets/bullet_NN.png", NN the kind plus one: the picture
    // that draws the bullet and sizes its body.
    static std::string pictureOf(Box2dBulletType type);

    Box2dBulletType getType() const { return type_; }
    bool isYin() const { return yin_; }
    BulletStatus getStatus() const { return status_; }
    void setStatus(BulletStatus status) { status_ = status; }
    const std::string& getResourceName() const { return resourceName_; }
    const Box2dBulletInfo* getInfo() const { return info_; }
    // The picture is missing: the body has the fallback size.
    bool isPictureMissing() const { return pictureMissing_; }

    // Kinds 3 and 4.
    bool isSpecial() const;
    // Hits survived before the next one explodes it: 10 for kind 4, 5 for
    // kind 3, none for the others.
    int getMaxEventsTime() const;
    // Kinds 0 and 8.
    bool canAddEnergy() const;
    // Pixels: 66 for kind 0 while item 10004 is bought for the play, else the
    // catalogue's radius, 38 without a record.
    float getExplodeRadius() const;

    // The tap on a flying kind-5 bullet: a normal one stops spinning and
    // shoots off at 30 m/s along its current heading turned by 90 degrees,
    // and can never dash again. False, and nothing changes, for any other
    // bullet.
    bool dash();

    int getObjectType() const override { return 0; }
    // Out of the registry, the bullet's lifetime no longer runs.
    void destroy() override;
    void onExit() override;

private:
    void onExpire(float);

    Box2dBulletType type_ = kBulletLvse;
    std::string resourceName_;
    bool yin_ = false;
    const Box2dBulletInfo* info_ = nullptr;
    const std::set<int>* purchasedItems_ = nullptr;
    BulletStatus status_ = kBulletStatusNormal;
    bool pictureMissing_ = false;
    ExpiryCallback onExpire_;
};

}  // namespace zavro
