#pragma once
// ArtilleryBatteryLayer: the cannon at the bottom of the battle screen. A
// two-ended cannon that the battle layer turns, the loaded bullet and its
// icon, the energy bar and two buttons, attack and change direction, whose
// releases go to the listener. It tells which end of the cannon points up
// (the yin end or the other), shows guide marks at both ends and plays the
// shot, recoil, smoke, ghost, speed-up and hint effects. Everything is made
// of armatures, sprites, particle effects and the layout
// "panelkit/BatteryButton/BatteryButton.json" ("Button_3" attack,
// "Button_3_0" direction, "ProgressBar_6" energy). While paused the buttons
// do nothing. A missing layout leaves a battery without buttons.
#include <string>
#include <vector>

#include "battle/cannon/ArtilleryBatteryLayerListener.h"
#include "engine/armature/MovementEvent.h"
#include "engine/scene/Layer.h"
#include "engine/ui/widgets/Widget.h"
#include "data/Box2dBulletType.h"

namespace stage {
class Armature;
class Sprite;
namespace ui {
class Button;
class LoadingBar;
class TouchGroup;
}  // namespace ui
}  // namespace stage

namespace zavro {

using BatteryRotateSpeed = int;

class ArtilleryBatteryLayer : public stage::Layer {
public:
    static constexpr const char* kLayoutFile = "panelkit/BatteryButton/BatteryButton.json";
    static constexpr const char* kGuidePicture = "GameImages/cannon/navigation.png";
    static constexpr const char* kLastShotPicture = "GameImages/bullets/tishi.png";
    // The smoke of a shot: particle files, each with its texture.
    static constexpr const char* kSmokeEffects[][2] = {
        {"armature/cannon/paotaiyanwu/paoyun/1.plist", "armature/cannon/paotaiyanwu/paoyun/yun.png"},
        {"armature/cannon/paotaiyanwu/paouyun2/paoyun2.plist", "armature/cannon/paotaiyanwu/paouyun2/sdsd1.png"},
    };
    // The pictures of the loaded bullet kind: %d is the kind.
    static constexpr const char* kBulletIconFormat = "GameImages/cannon/bullet_icon/%d.png";
    static constexpr const char* kAttackNormalFormat = "GameImages/cannon/bullet_click_effect/%d_normal.png";
    static constexpr const char* kAttackSelectedFormat = "GameImages/cannon/bullet_click_effect/%d_selected.png";
    static std::string kindPicture(const char* format, Box2dBulletType kind);

    // `showGuides`: the aiming-guide item was bought, so the marks show.
    static ArtilleryBatteryLayer* create(bool showGuides, Box2dBulletType initialType);
    using stage::Layer::init;
    bool init(bool showGuides, Box2dBulletType initialType);

    void registerListener(ArtilleryBatteryLayerListener* listener) { listener_ = listener; }
    void unregisterListener() { listener_ = nullptr; }

    // Turns the cannon (degrees, clockwise, unbounded) and shows the mark
    // of the end that points up.
    void cannonRotate(float degrees);
    float getCannonRotation() const;
    stage::Vec2 getCannonPosition() const;
    // Whether the yin end of the cannon points up; the guide marks tell,
    // visible or not.
    bool isYin() const;

    Box2dBulletType getBulletType() const { return bulletType_; }
    void setBulletType(Box2dBulletType kind, bool animate);
    void addBullet(Box2dBulletType kind);
    // The energy bar at current / max percent; the energy hint shows from 1 percent.
    void setEnergy(int current, int max);
    void setBatteryRotateSpeed(BatteryRotateSpeed speed) { batteryRotateSpeed_ = speed; }
    BatteryRotateSpeed getBatteryRotateSpeed() const { return batteryRotateSpeed_; }
    void showLastShotDirection();

    void playSpeedupAnimation();
    void stopSpeedupAnimation();
    void playMultiBulletHintAnimation();
    void stopMultiBulletHintAnimation();

    void pause();
    void resume();
    bool isBatteryPaused() const { return paused_; }

    static std::string getBulletArmatureName(Box2dBulletType kind);

    // What the battle screen and its tests look at.
    stage::Armature* getCannon() const { return cannon_; }
    stage::Armature* getBulletArmature() const { return bulletArmature_; }
    stage::Armature* getSpring() const { return spring_; }
    stage::Armature* getEnergyHint() const { return energyHint_; }
    stage::Armature* getBatteryGhost() const { return batteryGhost_; }
    stage::Armature* getSpeedupArmature() const { return speedup_; }
    stage::Armature* getMultiBulletHint() const { return multiBulletHint_; }
    stage::Sprite* getYinMarker() const { return yinMarker_; }
    stage::Sprite* getYangMarker() const { return yangMarker_; }
    stage::Sprite* getBulletIcon() const { return bulletIcon_; }
    stage::Sprite* getLastShotArrow() const { return lastShotArrow_; }
    stage::ui::TouchGroup* getTouchGroup() const { return touchGroup_; }
    stage::ui::Button* getAttackButton() const { return attackButton_; }
    stage::ui::Button* getDirectionButton() const { return directionButton_; }
    stage::ui::LoadingBar* getEnergyBar() const { return energyBar_; }

private:
    stage::Armature* addArmature(const std::string& name, const stage::Vec2& position, int zOrder);
    void addPanel();
    void addGuideMarks(bool showGuides);
    void onButtonTouch(stage::ui::Widget* sender, stage::ui::TouchEventType type);
    void onMovementEvent(stage::Armature* armature, stage::MovementEventType type, const std::string& movement);
    bool isBulletDisappearing() const;
    void finishBulletSwap();
    void playBulletHintAnimation();
    void playAttackAnimation();
    void playBatterySmokeAnimation();
    void playBatteryGhostAnimation();
    // The nodes that pause() and resume() reach besides the layer; null for
    // those not made yet.
    std::vector<stage::Node*> pausedWithTheLayer() const;

    ArtilleryBatteryLayerListener* listener_ = nullptr;
    stage::ui::TouchGroup* touchGroup_ = nullptr;  // children, or null
    stage::ui::Widget* panel_ = nullptr;
    stage::ui::Button* attackButton_ = nullptr;
    stage::ui::Button* directionButton_ = nullptr;
    stage::ui::LoadingBar* energyBar_ = nullptr;
    stage::Armature* decorations_[4] = {};
    stage::Armature* cannon_ = nullptr;
    stage::Armature* bulletArmature_ = nullptr;
    stage::Armature* spring_ = nullptr;
    stage::Sprite* yinMarker_ = nullptr;
    stage::Sprite* yangMarker_ = nullptr;
    stage::Sprite* bulletIcon_ = nullptr;
    stage::Sprite* lastShotArrow_ = nullptr;
    stage::Armature* energyHint_ = nullptr;
    stage::Armature* batteryGhost_ = nullptr;
    stage::Armature* speedup_ = nullptr;
    stage::Armature* multiBulletHint_ = nullptr;
    Box2dBulletType bulletType_ = kBulletLvse;
    BatteryRotateSpeed batteryRotateSpeed_ = 1;
    stage::Vec2 centre_;
    bool paused_ = false;
};

}  // namespace zavro
