/*
 * Builds the cannon with its loaded bullet, buttons and energy bar, and turns touches and battle
 * calls into armature movements. A button release enters onButtonTouch, which plays the shot and
 * then tells the listener; finished movements come back through onMovementEvent, which either
 * swaps the bullet armature or drops back to movement "1". The guide marks also serve isYin and
 * the smoke as reference points for the cannon's upper end. Members are plain pointers to child
 * nodes, so code that removes a node for good must null its pointer. init must succeed first,
 * since cannon_ is used unchecked.
 */
#include "battle/cannon/ArtilleryBatteryLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <numbers>
#include <vector>

#include "app/GameGlobal.h"
#include "engine/armature/Armature.h"
#include "engine/director/Director.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/particles/ParticleSystem.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/LoadingBar.h"
#include "engine/ui/widgets/TouchGroup.h"
#include "engine/ui/widgets/UIHelper.h"
#include "engine/ui/widgets/WidgetReader.h"

namespace zavro {

namespace {

constexpr float kCannonDrop = 392;  // the cannon's pivot below the window's centre
constexpr int kCannonZ = 3;
constexpr int kPanelZ = 2;
constexpr int kButtonHintZ = 2;
constexpr int kEnergyHintZ = 1;
// Where the guides begin: just past either end of the barrel, which
// reaches 120 from the pivot.
constexpr float kGuideStart = 126;
// Distance from the bullet icon to the arrow as a share of the arrow picture's height: a 50-high
// picture sits 40 away.
constexpr float kArrowReach = 0.8f;

constexpr int kOnce = 0;

// Degrees brought into 0..359 after truncating to whole degrees.
int wholeDegrees(float degrees) {
    // A C++ remainder keeps the sign of the dividend, so negatives need the extra turn: -30.7
    // truncates to -30 and becomes 330, while 450.2 becomes 90.
    int d = static_cast<int>(degrees) % 360;
    return d < 0 ? d + 360 : d;
}

}  // namespace

// `format` must hold exactly one %d. The header's formats stay well under 96 characters with any
// int filled in, and snprintf would cut a longer one rather than overrun. Kind 3 with the icon
// format gives GameImages/cannon/bullet_icon/3.png.
std::string ArtilleryBatteryLayer::kindPicture(const char* format, Box2dBulletType kind) {
    char name[96];
    std::snprintf(name, sizeof name, format, static_cast<int>(kind));
    return name;
}

ArtilleryBatteryLayer* ArtilleryBatteryLayer::create(bool showGuides, Box2dBulletType initialType) {
    return stage::createAutoreleased<ArtilleryBatteryLayer>(showGuides, initialType);
}

std::string ArtilleryBatteryLayer::getBulletArmatureName(Box2dBulletType kind) {
    switch (kind) {
        case kBulletHaiyu: return "2E";
        case kBulletHua: return "2B";
        case kBulletNainiu: return "2D";
        case kBulletMifeng: return "2C";
        case kBulletGuiji: return "2F";
        case kBulletYinshen: return "2G";
        case kBulletLianshe: return "2H";
        // Kinds without a case of their own, kBulletLvse among them, use this armature.
        default: return "2A";
    }
}

stage::Armature* ArtilleryBatteryLayer::addArmature(const std::string& name, const stage::Vec2& position,
                                                    int zOrder) {
    stage::Armature* armature = stage::Armature::create(name);
    armature->setPosition(position);
    addChild(armature, zOrder);
    return armature;
}

// Order matters: the cannon must exist before addGuideMarks hangs the marks on it, and the panel
// before setBulletType, which puts the kind's pictures on the attack button. That last call also
// makes the first bullet armature, which playAttackAnimation uses without a null check.
bool ArtilleryBatteryLayer::init(bool showGuides, Box2dBulletType initialType) {
    if (!Layer::init()) return false;
    stage::Size win = stage::Director::getInstance().getWinSize();
    centre_ = {win.width / 2, win.height / 2};

    const char* decorations[] = {"8", "6", "5", "4"};
    for (int i = 0; i < 4; ++i) {
        decorations_[i] = addArmature(decorations[i], centre_, 0);
        decorations_[i]->getAnimation()->play(decorations[i]);
    }

    auto listen = [this](stage::Armature* armature, stage::MovementEventType type, const std::string& movement) {
        onMovementEvent(armature, type, movement);
    };
    spring_ = addArmature("3", centre_, 0);
    // The spring shares onMovementEvent with the bullet: when the "3" of a shot ends, it goes back
    // to "1".
    spring_->getAnimation()->setMovementEventListener(listen);

    cannon_ = addArmature("1.1", centre_ - stage::Vec2{0, kCannonDrop}, kCannonZ);

    addPanel();

    addArmature("tishi", centre_, kButtonHintZ)->getAnimation()->play("6");
    addArmature("fanzhuantishi", centre_, kButtonHintZ)->getAnimation()->play("Animation1");

    addGuideMarks(showGuides);

    batteryRotateSpeed_ = 1;
    setBulletType(initialType, false);
    return true;
}

void ArtilleryBatteryLayer::addPanel() {
    touchGroup_ = stage::ui::TouchGroup::create();
    touchGroup_->setPosition(GameGlobal::zeroPoint);
    addChild(touchGroup_, kPanelZ);
    panel_ = stage::ui::WidgetReader::widgetFromFile(kLayoutFile);
    // The buttons and the bar stay null from here on, which is why later uses test them first.
    if (!panel_) return;
    touchGroup_->addWidget(panel_);

    using stage::ui::UIHelper::seekWidget;
    attackButton_ = seekWidget<stage::ui::Button>(panel_, "Button_3");
    directionButton_ = seekWidget<stage::ui::Button>(panel_, "Button_3_0");
    energyBar_ = seekWidget<stage::ui::LoadingBar>(panel_, "ProgressBar_6");
    for (stage::ui::Button* button : {attackButton_, directionButton_}) {
        if (!button) continue;
        // Both buttons share one handler; onButtonTouch tells them apart by comparing the sender
        // with the stored pointers.
        button->addTouchEventListener(
            [this](stage::ui::Widget* sender, stage::ui::TouchEventType type) { onButtonTouch(sender, type); });
        button->setPressedActionEnabled(true);
        button->setBright(true);
        button->setSelected(false);
    }
    if (energyBar_) energyBar_->setPercent(0);
}

void ArtilleryBatteryLayer::addGuideMarks(bool showGuides) {
    // Without the guide item the marks are still made, only with no picture, because isYin,
    // cannonRotate and the smoke all use them.
    yinMarker_ = showGuides ? stage::Sprite::create(kGuidePicture) : stage::Sprite::create();
    yangMarker_ = showGuides ? stage::Sprite::create(kGuidePicture) : stage::Sprite::create();
    // Shots leave straight along the barrel: each guide runs on from its
    // end on the barrel's axis, the yin one turned to point down.
    const float reach = kGuideStart + yangMarker_->getContentSize().height / 2;
    yinMarker_->setFlippedY(true);
    // Positions are in the cannon's own space, so the marks turn with it. A 40-high picture gives
    // a reach of 126 + 20 = 146, which leaves its near edge at 126.
    yinMarker_->setPosition(0, -reach);
    yangMarker_->setPosition(0, reach);
    cannon_->addChild(yinMarker_);
    cannon_->addChild(yangMarker_);
}

// --- the cannon and its marks ---------------------------------------------

void ArtilleryBatteryLayer::cannonRotate(float degrees) {
    cannon_->setRotation(degrees);
    int d = wholeDegrees(degrees);
    // Each mark shows within 67 degrees of pointing up: 330 shows the yang one, 180 the yin one,
    // and 90, with the barrel lying flat, shows neither.
    bool upperEndUp = d >= 293 || d <= 67;
    bool yinEndUp = d >= 113 && d <= 247;
    yangMarker_->setVisible(upperEndUp);
    yinMarker_->setVisible(yinEndUp);
}

float ArtilleryBatteryLayer::getCannonRotation() const { return cannon_->getRotation(); }

stage::Vec2 ArtilleryBatteryLayer::getCannonPosition() const { return cannon_->getPosition(); }

// Compares the heights of the two marks in world space, so no angle arithmetic is needed. A tie,
// with the barrel exactly level, counts as yin.
bool ArtilleryBatteryLayer::isYin() const {
    stage::Vec2 yin = cannon_->convertToWorldSpace(yinMarker_->getPosition());
    stage::Vec2 yang = cannon_->convertToWorldSpace(yangMarker_->getPosition());
    return !(yin.y < yang.y);
}

void ArtilleryBatteryLayer::showLastShotDirection() {
    if (!lastShotArrow_) {
        lastShotArrow_ = stage::Sprite::create(kLastShotPicture);
        addChild(lastShotArrow_, kCannonZ);
    }
    // The direction the battle layer fires in for this rotation.
    int a = (270 - static_cast<int>(std::ceil(getCannonRotation())) % 180) % 180;
    // The angle runs anticlockwise from the right and is folded into 0..179, so it points to the
    // upper half whichever end is up. Rotation 30 gives 240 % 180 = 60, rotation -30 gives 300 %
    // 180 = 120, and rotation 120 gives 150, the direction of the opposite end.
    float radians = static_cast<float>(a) * std::numbers::pi_v<float> / 180;
    float reach = kArrowReach * lastShotArrow_->getContentSize().height;
    // Node rotation runs clockwise from upright, hence 90 - a: an angle of 60 turns the arrow by
    // 30.
    lastShotArrow_->setRotation(static_cast<float>(90 - a));
    lastShotArrow_->setPosition(bulletIcon_->getPosition() +
                                stage::Vec2{reach * std::cos(radians), reach * std::sin(radians)});
}

// --- the loaded bullet ------------------------------------------------------

void ArtilleryBatteryLayer::setBulletType(Box2dBulletType kind, bool animate) {
    // Stored first, because finishBulletSwap reads it once the old armature has gone: if the kind
    // changes again meanwhile, the latest one appears.
    bulletType_ = kind;
    if (!bulletIcon_) {
        bulletIcon_ = stage::Sprite::create();
        bulletIcon_->setPosition(centre_ - stage::Vec2{0, kCannonDrop});
        addChild(bulletIcon_, kCannonZ);
    }
    bulletIcon_->setTexture(kindPicture(kBulletIconFormat, kind));
    if (attackButton_) {
        attackButton_->loadTextureNormal(kindPicture(kAttackNormalFormat, kind));
        attackButton_->loadTexturePressed(kindPicture(kAttackSelectedFormat, kind));
    }

    // An animated change returns with the old armature still in place, and onMovementEvent
    // completes it when "4" ends. Without an armature, or without animation, the new bullet comes
    // at once.
    if (animate && bulletArmature_) {
        bulletArmature_->getAnimation()->play("4", kOnce);  // disappears, then the new kind comes
        return;
    }
    addBullet(kind);
}

void ArtilleryBatteryLayer::addBullet(Box2dBulletType kind) {
    if (bulletArmature_) {
        bulletArmature_->getAnimation()->stop();
        bulletArmature_->removeFromParent();
    }
    bulletArmature_ = addArmature(getBulletArmatureName(kind), centre_, 0);
    bulletArmature_->getAnimation()->setMovementEventListener(
        [this](stage::Armature* armature, stage::MovementEventType type, const std::string& movement) {
            onMovementEvent(armature, type, movement);
        });
    bulletArmature_->getAnimation()->play("3", kOnce);
}

// True only between an animated setBulletType and the finishBulletSwap that completes it.
bool ArtilleryBatteryLayer::isBulletDisappearing() const {
    return bulletArmature_ && bulletArmature_->getAnimation()->isPlaying() &&
           bulletArmature_->getAnimation()->getCurrentMovementID() == "4";
}

void ArtilleryBatteryLayer::finishBulletSwap() {
    bulletArmature_->removeFromParent();
    // Nulled before addBullet, which would otherwise stop and remove the same armature a second
    // time.
    bulletArmature_ = nullptr;
    playBulletHintAnimation();
    addBullet(bulletType_);
}

void ArtilleryBatteryLayer::playBulletHintAnimation() {
    stage::Armature* hint = addArmature("guang", centre_, kCannonZ);
    // Each hint removes itself on Complete, so no member tracks it.
    hint->getAnimation()->setMovementEventListener(
        [](stage::Armature* armature, stage::MovementEventType type, const std::string&) {
            if (type == stage::MovementEventType::Complete) armature->removeFromParent();
        });
    hint->getAnimation()->play("1", kOnce);
}

void ArtilleryBatteryLayer::onMovementEvent(stage::Armature* armature, stage::MovementEventType type,
                                            const std::string& movement) {
    if (type != stage::MovementEventType::Complete) return;
    // The pointer test limits the swap to the current bullet, so a "4" from an armature already
    // replaced is ignored.
    if (armature == bulletArmature_ && movement == "4") {
        finishBulletSwap();
        return;
    }
    // "3" and "2" are passing movements of the bullet, and "3" of the spring too; "1" is the one
    // they settle in.
    if (movement == "3" || movement == "2") armature->getAnimation()->play("1");
}

// --- energy -----------------------------------------------------------------

void ArtilleryBatteryLayer::setEnergy(int current, int max) {
    // Held within the bar's range, so no energy can overflow the cast.
    float share = max > 0 ? static_cast<float>(current) / static_cast<float>(max) * 100 : 0;
    // Truncated to a whole percent: 1 of 2 gives 50, 3 of 2 is held at 100, and 1 of 200 gives
    // 0.5, which becomes 0 and hides the hint. A max of 0 or less also counts as 0.
    int percent = static_cast<int>(std::clamp(share, 0.0f, 100.0f));
    if (energyBar_) energyBar_->setPercent(static_cast<float>(percent));
    if (percent < 1) {
        if (energyHint_) energyHint_->removeFromParent();
        energyHint_ = nullptr;
        return;
    }
    if (!energyHint_) {
        energyHint_ = addArmature("nengliangtishi", centre_, kEnergyHintZ);
        energyHint_->getAnimation()->play("5_1");
    }
}

// --- buttons and the shot ---------------------------------------------------

void ArtilleryBatteryLayer::onButtonTouch(stage::ui::Widget* sender, stage::ui::TouchEventType type) {
    if (type != stage::ui::TouchEventType::Ended || paused_) return;
    if (sender == attackButton_) {
        // The shot plays before the listener hears of it, so smoke and ghost use the cannon's
        // rotation from before anything the listener changes.
        playAttackAnimation();
        if (listener_) listener_->onAttack();
    } else if (sender == directionButton_) {
        if (listener_) listener_->onChangeDirection();
    }
}

void ArtilleryBatteryLayer::playAttackAnimation() {
    // A shot during a swap completes the swap at once. Starting "2" on the outgoing armature would
    // replace its "4", whose Complete brings the new bullet.
    if (isBulletDisappearing()) finishBulletSwap();
    bulletArmature_->getAnimation()->stop();
    bulletArmature_->getAnimation()->play("2", kOnce);
    spring_->getAnimation()->play("3", kOnce);
    playBatterySmokeAnimation();
    playBatteryGhostAnimation();
    cannon_->getAnimation()->play("1", kOnce);
}

void ArtilleryBatteryLayer::playBatterySmokeAnimation() {
    bool yin = isYin();
    stage::Sprite* mark = yin ? yinMarker_ : yangMarker_;
    float shift = yinMarker_->getContentSize().height / 2;
    // Half a picture back towards the pivot is the end of the barrel: with a 40-high picture, 146
    // comes back to 126, or -146 to -126 on the yin side.
    stage::Vec2 at = mark->getPosition() + stage::Vec2{0, yin ? shift : -shift};
    for (const auto& [plist, texture] : kSmokeEffects) {
        stage::ParticleSystem* smoke = stage::ParticleSystem::create(plist);
        if (!smoke) continue;
        smoke->setTextureFile(texture);
        smoke->setPosition(at);
        smoke->setAutoRemoveOnFinish(true);
        cannon_->addChild(smoke);
    }
}

void ArtilleryBatteryLayer::playBatteryGhostAnimation() {
    // One ghost at a time: a quick second shot drops the first. The ghost belongs to the layer and
    // copies the cannon's rotation once, so it keeps the angle of the shot while the cannon turns
    // on.
    if (batteryGhost_) batteryGhost_->removeFromParent();
    batteryGhost_ = addArmature("batteryghost", cannon_->getPosition(), cannon_->getZOrder());
    batteryGhost_->setRotation(cannon_->getRotation());
    batteryGhost_->getAnimation()->setMovementEventListener(
        [this](stage::Armature* armature, stage::MovementEventType type, const std::string&) {
            if (type != stage::MovementEventType::Complete) return;
            // Only the current ghost clears the pointer; a late event from an older one must not
            // lose the newer.
            if (armature == batteryGhost_) batteryGhost_ = nullptr;
            armature->removeFromParent();
        });
    batteryGhost_->getAnimation()->play("1", kOnce);
}

// --- effects the battle switches ------------------------------------------

void ArtilleryBatteryLayer::playSpeedupAnimation() {
    // The pointer doubles as the "on" flag: repeated calls leave the running effect alone, and
    // stopSpeedupAnimation must null it.
    if (speedup_) return;
    speedup_ = addArmature("ziyan2", cannon_->getPosition(), cannon_->getZOrder());
    speedup_->getAnimation()->play("1");
}

void ArtilleryBatteryLayer::stopSpeedupAnimation() {
    if (!speedup_) return;
    speedup_->getAnimation()->stop();
    speedup_->removeFromParent();
    speedup_ = nullptr;
}

void ArtilleryBatteryLayer::playMultiBulletHintAnimation() {
    if (multiBulletHint_) return;
    // The button sits inside the panel, so its anchor point goes through world space into this
    // layer's space.
    stage::Vec2 at = attackButton_ ? convertToNodeSpace(attackButton_->convertToWorldSpaceAR({})) : centre_;
    multiBulletHint_ = addArmature("liandian", at, kButtonHintZ);
    multiBulletHint_->getAnimation()->play("Animation1");
}

void ArtilleryBatteryLayer::stopMultiBulletHintAnimation() {
    if (!multiBulletHint_) return;
    multiBulletHint_->getAnimation()->stop();
    multiBulletHint_->removeFromParent();
    multiBulletHint_ = nullptr;
}

// --- pause ------------------------------------------------------------------

std::vector<stage::Node*> ArtilleryBatteryLayer::pausedWithTheLayer() const {
    // Built afresh on each call, because the bullet and ghost armatures are replaced during play.
    std::vector<stage::Node*> nodes = {bulletArmature_, cannon_,      spring_,         batteryGhost_,
                                       energyBar_,      attackButton_, directionButton_};
    nodes.insert(nodes.end(), std::begin(decorations_), std::end(decorations_));
    return nodes;
}

void ArtilleryBatteryLayer::pause() {
    paused_ = true;
    for (stage::Node* node : pausedWithTheLayer()) {
        if (node) node->pause();
    }
    Layer::pause();
}

// Works on the list as it stands now, so a listed node made since pause() is resumed as well.
void ArtilleryBatteryLayer::resume() {
    paused_ = false;
    for (stage::Node* node : pausedWithTheLayer()) {
        if (node) node->resume();
    }
    Layer::resume();
}

}  // namespace zavro
