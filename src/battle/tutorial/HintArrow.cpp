#include "battle/tutorial/HintArrow.h"

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/RefPtr.h"

namespace zavro {

namespace {

HintArrow* sharedArrow = nullptr;  // retained while set

}  // namespace

HintArrow* HintArrow::sharedInstance() {
    if (!sharedArrow) {
        sharedArrow = stage::createAutoreleased<HintArrow>();
        sharedArrow->retain();
    }
    return sharedArrow;
}

void HintArrow::purge() {
    if (!sharedArrow) return;
    HintArrow* arrow = sharedArrow;
    sharedArrow = nullptr;
    arrow->hide();
    arrow->release();
}

HintArrow::HintArrow() { stage::ArmatureDataManager::getInstance().addArmatureFileInfo(kArmatureFile); }

HintArrow::~HintArrow() {
    if (armature_) armature_->getAnimation()->stop();
    stage::ArmatureDataManager::getInstance().removeArmatureFileInfo(kArmatureFile);
}

bool HintArrow::init() {
    if (!Node::init()) return false;
    armature_ = stage::Armature::create(kArmatureName);
    armature_->setAnchorPoint({0.5f, 0.5f});
    armature_->setPosition({0, 0});
    addChild(armature_);
    armature_->getAnimation()->play(kAnimation);
    return true;
}

void HintArrow::show(stage::Node* node, const stage::Vec2& point) {
    if (!node) return;
    // Taken from its last parent, the arrow must outlive that parent's hold.
    stage::RefPtr<HintArrow> keep(this);
    hide();
    node->addChild(this, kZOrder);
    setPosition(point);
}

void HintArrow::hide() {
    // Kept whole: the arrow is shown again elsewhere, timers and all.
    if (getParent()) removeFromParent(false);
}

}  // namespace zavro
