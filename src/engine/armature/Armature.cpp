/*
 * Builds a figure from named armature data, with one child sprite for each bone, and poses those
 * sprites on request. init() looks the data up and sets the rest pose; while the node is entered,
 * update() hands the frame time to the animation player, which calls back into applyPose() with a
 * movement and a time.
 */
#include "engine/armature/Armature.h"

#include "engine/armature/ArmatureDataManager.h"
#include "engine/sprites/Sprite.h"

namespace stage {

namespace {

const BoneTrack* findTrack(const MovementData* movement, const std::string& bone) {
    if (!movement) return nullptr;
    for (const BoneTrack& track : movement->tracks) {
        if (track.bone == bone) return &track;
    }
    return nullptr;
}

Sprite* createBone(const BoneData& bone) {
    // A bone without a picture still gets a sprite, so it can be found by name and posed like the
    // others.
    Sprite* sprite = bone.picture.empty() ? Sprite::create() : Sprite::create(bone.picture);
    if (sprite) sprite->setName(bone.name);
    return sprite;
}

}  // namespace

Armature* Armature::create(const std::string& name) { return createAutoreleased<Armature>(name); }

Armature::Armature() : animation_(*this) {}

Armature::~Armature() = default;

bool Armature::init(const std::string& name) {
    if (!Node::init()) return false;
    name_ = name;
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    data_ = ArmatureDataManager::getInstance().getArmatureData(name);
    if (!data_) {
        ArmatureDataManager::getInstance().noteUndefinedArmature(name);
        // An undefined name is recorded but is not a failure: the node exists without bones, and
        // its animation still runs and sends events.
        return true;
    }
    for (const BoneData& bone : data_->bones) {
        Sprite* sprite = createBone(bone);
        if (!sprite) continue;
        addChild(sprite, bone.zOrder);
        // The stored pointer leads into data_, which this armature keeps alive, so it stays valid
        // even after the file is unregistered.
        bones_.push_back({&bone, sprite});
    }
    applyPose(nullptr, 0);
    return true;
}

Sprite* Armature::getBone(const std::string& boneName) const {
    for (const Bone& bone : bones_) {
        if (bone.data->name == boneName) return bone.sprite;
    }
    return nullptr;
}

void Armature::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void Armature::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void Armature::update(float dt) {
    // A listener may remove this armature from its parent.
    RefPtr<Armature> keepAlive(this);
    animation_.update(dt);
}

void Armature::applyPose(const MovementData* movement, float time) {
    for (const Bone& bone : bones_) {
        const BoneTrack* track = findTrack(movement, bone.data->name);
        // A bone that the movement has no track for goes back to its rest pose, so nothing of an
        // earlier movement lingers on it.
        BonePose pose = track ? track->poseAt(time, bone.data->pose) : bone.data->pose;
        Sprite* sprite = bone.sprite;
        sprite->setPosition(pose.position);
        sprite->setRotation(pose.rotation);
        sprite->setScale(pose.scaleX, pose.scaleY);
        sprite->setOpacity(pose.opacity);
    }
}

}  // namespace stage
