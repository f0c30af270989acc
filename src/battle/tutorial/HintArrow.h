#pragma once
// HintArrow: the one pointing hand ("shouzitishi", animation "Animation1")
// that screens place over the button the player should press next. show()
// takes it from wherever it was and puts it above everything in the given
// node; purge() drops the shared instance so the next use builds a new one.
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace stage {
class Armature;
}  // namespace stage

namespace zavro {

class HintArrow : public stage::Node {
public:
    static constexpr const char* kArmatureName = "shouzitishi";
    static constexpr const char* kArmatureFile = "armature/shouzitishi/shouzitishi.ExportJson";
    static constexpr const char* kAnimation = "Animation1";
    static constexpr int kZOrder = 100000;

    // Created and retained on first use.
    static HintArrow* sharedInstance();
    // Hides, releases and forgets the shared instance.
    static void purge();

    HintArrow();
    ~HintArrow() override;
    bool init() override;

    // A null node is ignored; `point` is in the node's space.
    void show(stage::Node* node, const stage::Vec2& point);
    void hide();

    stage::Armature* getArmature() const { return armature_; }

private:
    stage::Armature* armature_ = nullptr;  // a child
};

}  // namespace zavro
