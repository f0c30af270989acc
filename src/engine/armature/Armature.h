#pragma once
// Armature: a node that shows a named armature of the registered files and
// plays its movements (getAnimation()). The data is taken when the armature
// is created; a name that no registered file defines gives an armature
// without bones whose movements still play for the default duration. Each
// bone is a child sprite; opacity and colour cascade to them, so fades act
// on the whole figure. The armature advances once a frame while it runs.
#include <memory>
#include <string>
#include <vector>

#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureData.h"
#include "engine/scene/Node.h"

namespace stage {

class Sprite;

class Armature : public Node {
public:
    static Armature* create(const std::string& name);
    Armature();
    ~Armature() override;

    using Node::init;
    bool init(const std::string& name);
    const std::string& getArmatureName() const { return name_; }
    // False when no registered file defined the name at creation.
    bool isDefined() const { return data_ != nullptr; }
    const ArmatureData* getArmatureData() const { return data_.get(); }
    ArmatureAnimation* getAnimation() { return &animation_; }
    // The sprite of a bone, or null.
    Sprite* getBone(const std::string& boneName) const;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // From the animation player: poses the bones at `time` of `movement`
    // (null: the rest pose).
    void applyPose(const MovementData* movement, float time);

private:
    std::string name_;
    std::shared_ptr<const ArmatureData> data_;
    struct Bone {
        const BoneData* data;
        Sprite* sprite;  // a child
    };
    std::vector<Bone> bones_;
    ArmatureAnimation animation_;
};

}  // namespace stage
