/*
 * Plays one world's ending armature in the middle of the window and reports when it is done. init
 * starts the music, registers the armature file and only then builds the figure from it. The
 * animation's movement events come back through a listener, and its completion records progress
 * and tells the observer. Entering and leaving the scene adds and removes the touch handler, and
 * leaving also drops the armature file.
 */
#include "battle/panels/EndingAnimationLayer.h"

#include <array>
#include <cstdio>

#include "app/GameGlobal.h"
#include "app/GameManager.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/director/Director.h"
#include "progress/UserDefaultsDataManager.h"

namespace zavro {

namespace {

constexpr unsigned char kShadeOpacity = 128;
constexpr const char* kAnimation = "Animation1";

}  // namespace

EndingAnimationLayer* EndingAnimationLayer::create(int world) {
    return stage::createAutoreleased<EndingAnimationLayer>(world);
}

EndingAnimationLayer::~EndingAnimationLayer() { removeAllChildren(); }

std::string EndingAnimationLayer::armatureFileOf(int world) {
    // World 2 gives "armature/ending_animation/2/2.ExportJson", 40 characters, which fits the
    // buffer with room to spare.
    char file[60];
    std::snprintf(file, sizeof file, "armature/ending_animation/%d/%d.ExportJson", world, world);
    return file;
}

const char* EndingAnimationLayer::getArmatureName() const {
    // Checked before the cast, since world 0 would otherwise wrap to a huge index. World 3 reads
    // index 2, "huolong03".
    if (world_ < 1 || world_ > static_cast<int>(kArmatures.size())) return nullptr;
    return kArmatures[static_cast<std::size_t>(world_ - 1)];
}

bool EndingAnimationLayer::init(int world) {
    if (!ColorLayer::init({0, 0, 0, kShadeOpacity})) return false;
    world_ = world;
    GameGlobal::playMusic(kMusicFile, false);

    // The path is kept in a member because onExit needs the same one to unregister the file.
    armatureFile_ = armatureFileOf(world);
    stage::ArmatureDataManager::getInstance().addArmatureFileInfo(armatureFile_);
    const char* name = getArmatureName();
    armature_ = stage::Armature::create(name ? name : "");
    const stage::Size window = stage::Director::getInstance().getWinSize();
    armature_->setPosition(window.width / 2, window.height / 2);
    // The listener is attached before play, so no event of the animation can be missed.
    armature_->getAnimation()->setMovementEventListener(
        [this](stage::Armature* armature, stage::MovementEventType type, const std::string& movement) {
            onArmatureAnimationFinished(armature, type, movement);
        });
    armature_->getAnimation()->play(kAnimation, 0);
    addChild(armature_);
    return true;
}

void EndingAnimationLayer::onArmatureAnimationFinished(stage::Armature*, stage::MovementEventType type,
                                                       const std::string&) {
    // Other movement events, such as the start, also arrive here and must not close the ending.
    if (type != stage::MovementEventType::Complete) return;
    GameManager::sharedManager()->getUserDefaultsDataManager()->setFirstEntryTag();
    GameGlobal::stopMusic(kMusicFile);
    // Told last: the observer may take this panel away, and nothing after the call touches a
    // member.
    if (observer_) observer_->onEndingAnimationLayerClosed();
}

void EndingAnimationLayer::onEnter() {
    // Before the children enter, so nothing inside the panel is asked first.
    stage::Director::getInstance().getTouchDispatcher().addTargetedHandler(this, 0, true);
    ColorLayer::onEnter();
}

void EndingAnimationLayer::onExit() {
    stage::Director::getInstance().getTouchDispatcher().removeHandler(this);
    stage::ArmatureDataManager::getInstance().removeArmatureFileInfo(armatureFile_);
    ColorLayer::onExit();
}

}  // namespace zavro
