/*
 * Builds the waiting mask on top of MaskLayer's own shade and ties the registration of the
 * spinner's file to the layer's life.
 */
#include "widgets/FuzzyProgressLayer.h"

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/director/Director.h"

namespace zavro {

namespace {

constexpr unsigned char kShadeOpacity = 128;

}  // namespace

FuzzyProgressLayer* FuzzyProgressLayer::create() { return stage::createAutoreleased<FuzzyProgressLayer>(); }

FuzzyProgressLayer::~FuzzyProgressLayer() {
    stage::ArmatureDataManager::getInstance().removeArmatureFileInfo(kLoadingArmatureFile);
}

bool FuzzyProgressLayer::init() {
    if (!MaskLayer::init()) return false;
    // Lies over the mask's own shade of 128: each lets through about half the light (127/255), so
    // together about a quarter.
    addChild(stage::ColorLayer::create({0, 0, 0, kShadeOpacity}));

    // Must come before the create below, which finds the armature by name in the registered data.
    stage::ArmatureDataManager::getInstance().addArmatureFileInfo(kLoadingArmatureFile);
    loading_ = stage::Armature::create("xiaoloading");
    stage::Size win = stage::Director::getInstance().getWinSize();
    loading_->setPosition(win.width / 2, win.height / 2);
    loading_->getAnimation()->play("Animation1");
    addChild(loading_);
    return true;
}

}  // namespace zavro
