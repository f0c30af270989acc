// Shooting, aiming and the bullet supply of the battle layer: the sweep and
// its direction, the attack button (a shot, or a dash or detonation of the
// bullet in flight), the stock of default bullets, the queue of power
// bullets that energy or the random-bullet item earn, the machine gun, and
// what happens when a bullet explodes, dies or leaves the playfield.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameGlobal.h"
#include "app/GameManager.h"
#include "battle/cannon/ArtilleryBatteryLayer.h"
#include "battle/main/Box2dMainLayer.h"
#include "battle/tutorial/HintArrow.h"
#include "data/GameLevelData.h"
#include "engine/armature/Armature.h"
#include "engine/base/EngineEvents.h"
#include "engine/random/Random.h"
#include "engine/ui/particles/ParticleSystem.h"
#include "engine/ui/widgets/ImageView.h"
#include "engine/ui/widgets/LabelAtlas.h"
#include "engine/ui/widgets/LayoutAction.h"
#include "engine/ui/widgets/TouchGroup.h"
#include "engine/ui/widgets/UIHelper.h"
#include "engine/ui/widgets/WidgetReader.h"
#include "physics/Box2dBlock.h"
#include "physics/Box2dBullet.h"
#include "physics/Box2dController.h"
#include "physics/Box2dDevil.h"

namespace zavro {

namespace {

constexpr int kAimingGuideItem = 10001;
constexpr int kExtraSupplyItem = 10002;
constexpr int kBigGreenItem = 10004;
constexpr int kMachineGunItem = 10005;
constexpr float kMachineGunSeconds = 12.0f;
constexpr float kMuzzleDistance = 72.0f;
constexpr float kSweepFramesPerSecond = 60.0f;
// A time-limited level never runs out.
constexpr int kTimedStock = 99999;
constexpr const char* kChangeBulletFile = "NewUitihuang1.00_1.json";
constexpr const char* kChangeBulletEffect = "GameImages/cannon/change_bullet_effect/";

// A null set counts as nothing bought, so callers can pass purchasedItems without checking it
// first.
bool chosen(const std::set<int>* items, int id) { return items && items->contains(id); }

// The first entry, in ascending kind order, with a positive count.
std::map<Box2dBulletType, int>::iterator firstInStock(std::map<Box2dBulletType, int>& stock) {
    // Entries with zero or a negative count are stepped over. The result is end() when nothing is
    // left, so a caller must compare against end() before it reads the entry.
    auto entry = stock.begin();
    while (entry != stock.end() && entry->second <= 0) ++entry;
    return entry;
}

// Degrees anticlockwise from the x axis, 0..179: the cannon's two ends make
// every rotation a shot into the upper half-plane.
int firingDegrees(float rotation) {
    // Rounds up to whole degrees, then turns the cannon's clockwise rotation into an anticlockwise
    // angle from the x axis. Rotation 0 gives 270 % 180 = 90, straight up; 30 gives 60; 120 gives
    // 150. Starting from 270 instead of 90 keeps the value positive before the last modulo: r %
    // 180 lies between -179 and 179, so the difference runs from 91 to 449. A rotation of -30 thus
    // gives 300 % 180 = 120.
    const int r = static_cast<int>(std::ceil(rotation));
    return (270 - r % 180) % 180;
}

}  // namespace

// ---- Aiming and firing -------------------------------------------------

void Box2dMainLayer::rotateArtilleryBattery(float dt) {
    if (!battery) return;
    // rotateStep is the turn of a sixtieth of a second: the sweep keeps its
    // pace at any frame rate.
    const float step = rotateStep * (dt * kSweepFramesPerSecond);
    // At 30 frames a second dt is 1/30, so the step is twice rotateStep; at 60 it is rotateStep
    // itself. The flag flipped by onChangeDirection decides the sign, so a change of direction
    // shows from the next frame's step.
    const float r = battery->getCannonRotation();
    battery->cannonRotate(rotateClockwise ? r + step : r - step);
}

void Box2dMainLayer::onChangeDirection() {
    if (halted) return;
    GameGlobal::playSound(kRotateSound);
    rotateClockwise = !rotateClockwise;
    GameManager* manager = GameManager::sharedManager();
    // The tag is set on the first press and the hint arrow is dropped with it. From then on
    // onAttack, onBulletExplode and onBulletDead see the tag and merely hide the arrow.
    if (!manager->hasTouchedChangeMenu()) {
        manager->setTouchedChangeMenuTag();
        HintArrow::purge();
    }
}

// One press can mean several things, tried in a fixed order: start a waiting machine gun, act on
// bullets already in flight, or fire a new shot. The tutorial arrows are settled first and do not
// affect which of these happens.
void Box2dMainLayer::onAttack() {
    if (halted || !shootingEnabled) return;
    GameManager* manager = GameManager::sharedManager();
    if (manager->isFirstPlay()) {
        manager->setFirstPlayTag();
        HintArrow::purge();
        if (!manager->hasTouchedChangeMenu()) showHintArrowOnChangeMenu();
    } else if (manager->hasTouchedChangeMenu()) {
        hideHintArrow();
    }
    // The press that starts the machine gun also fires its first shot: once the status is firing,
    // controlBullet returns at once and the limits on stock and bullets in flight are skipped. The
    // time runs from this press, not from the start of the level.
    if (multiBulletStatus == kMultiBulletReady) {
        multiBulletStatus = kMultiBulletFiring;
        schedule(&Box2dMainLayer::onMultiBulletTimeup, kMachineGunSeconds);
        if (battery) battery->stopMultiBulletHintAnimation();
    }
    bool handled = false;
    controlBullet(handled);
    // A press that dashed or detonated a bullet is used up here, so it neither fires nor costs a
    // bullet.
    if (handled) return;
    // Outside the machine gun: one shot in the air at a time, from the stock.
    if (multiBulletStatus != kMultiBulletFiring) {
        // In random mode the total leaves out the queued kind, so a press with an empty default
        // stock fires nothing even though a kind is waiting in the queue.
        if (totalBulletsCount() < 1) return;
        const auto* bullets = controller->allBullets();
        if (bullets && !bullets->empty()) return;
    }
    fireShot();
}

// The caller has already decided that a shot is allowed; nothing here checks the stock. The shot
// is charged in takeShotKind before the controller creates the bullet, so the count shown by
// onCreateBullet is what remains after it.
void Box2dMainLayer::fireShot() {
    if (!battery) return;
    GameGlobal::playSound(kShootSound);
    // The angle, the muzzle and the yin flag are read before takeShotKind, which may already put
    // the next kind on the cannon. At 90 degrees the muzzle lies 72 units straight above the
    // cannon's position.
    const int degrees = firingDegrees(battery->getCannonRotation());
    const float angle = static_cast<float>(static_cast<float>(degrees) / 180.0f * std::numbers::pi);
    const stage::Vec2 muzzle =
        battery->getCannonPosition() + stage::Vec2{kMuzzleDistance * std::cos(angle), kMuzzleDistance * std::sin(angle)};
    const bool yin = battery->isYin();
    const Box2dBulletType kind = takeShotKind();
    if (kind != kBulletLianshe) battery->showLastShotDirection();
    // The event's fields are built only while someone listens. The angle is recorded in whole
    // degrees, while the controller gets it in radians.
    if (stage::EngineEvents::isListening()) {
        stage::EngineEvents::record("shot", {{"kind", static_cast<int>(kind)}, {"angle", degrees}, {"yin", yin}});
    }
    controller->createBullet(kind, yin, muzzle, angle);
}

// Chooses the kind to fire and pays for it in one step, so it must be called exactly once per
// shot. A queued power bullet goes first and replaces the kind chosen on the first line. Outside
// random mode it leaves the default stock alone: with 5 default bullets and one power bullet, the
// shot takes the power bullet and 5 remain.
Box2dBulletType Box2dMainLayer::takeShotKind() {
    Box2dBulletType kind = multiBulletStatus == kMultiBulletFiring ? kBulletLianshe : defaultBulletType;
    // In random mode the queue is normally refilled after each shot. Before the first one it may
    // be empty, and the default kind, itself drawn at random in initBulletType, fills it.
    if (randomBulletMode && !hasPowerBullet()) generatePowerBullet(defaultBulletType);
    if (hasPowerBullet()) {
        // The cannon is not set back to the default kind in random mode, because the next random
        // kind is put on it a few lines below.
        useDefaultPowerBullet(kind, !randomBulletMode);
        // Firing a power bullet empties the energy bar, so the next one has to be earned from
        // zero.
        setEnergy(0);
        if (randomBulletMode) {
            // The next random kind shows on the cannon; the shot still costs a bullet.
            generatePowerBullet(generateRandomBullet());
            // Costs nothing while the machine gun fires, since useDefaultBullet returns early
            // then.
            useDefaultBullet();
        }
    } else if (hasDefaultBullet()) {
        useDefaultBullet();
    }
    return kind;
}

// Offers the press to the bullets in flight. handled is only ever set to true here, so the caller
// must pass it in as false.
void Box2dMainLayer::controlBullet(bool& handled) {
    if (multiBulletStatus == kMultiBulletFiring) return;
    const auto* live = controller->allBullets();
    if (!live) return;
    // A detonation takes the bullet out of the live list.
    const std::vector<stage::RefPtr<Box2dBullet>> bullets(live->begin(), live->end());
    // Walks a copy whose references keep each bullet alive, because explode changes the
    // controller's own list during the loop. The loop does not stop at the first success: a single
    // press acts on every bullet that can respond.
    for (auto bullet = bullets.rbegin(); bullet != bullets.rend(); ++bullet) {
        if ((*bullet)->getType() == kBulletYinshen) {
            handled = true;
            controller->explode(bullet->get());
        } else if ((*bullet)->dash()) {
            handled = true;
        }
    }
}

// ---- The supply --------------------------------------------------------

void Box2dMainLayer::initBulletType() {
    // Sets two kinds: the one that is fired and the one the cannon shows first. They differ when
    // the machine gun was bought: the cannon then starts with kBulletLianshe while
    // defaultBulletType keeps the normal kind for afterwards. This has to run before loadBullets
    // and initBombShelf, which read these fields.
    if (randomBulletMode) {
        defaultBulletType = generateRandomBullet();
    } else {
        defaultBulletType = levelData ? levelData->getDefaultBulletType() : kBulletLvse;
    }
    batteryBulletType = defaultBulletType;
    // The big green item overrides both the level's kind and a random one.
    if (chosen(purchasedItems, kBigGreenItem)) defaultBulletType = batteryBulletType = kBulletLvseda;
    if (chosen(purchasedItems, kMachineGunItem)) batteryBulletType = kBulletLianshe;
}

void Box2dMainLayer::loadBullets(const GameLevelData* record) {
    if (!record) return;
    const bool timed = record->getLevelType() == LevelTypeTime;
    const auto& supply = record->getBullets();
    if (supply.empty()) {
        // A level without a supply list still gets one bullet of the default kind.
        defaultBullets[defaultBulletType] = timed ? kTimedStock : 1;
        return;
    }
    const bool bigGreen = chosen(purchasedItems, kBigGreenItem);
    const bool extra = chosen(purchasedItems, kExtraSupplyItem) && record->getLevelType() == LevelTypeNormal;
    // The pair is copied, so changing kind below leaves the level's record untouched. With both
    // items bought, a normal level listing 10 of kBulletLvse stocks 15 of kBulletLvseda: the kind
    // is swapped first, and so matches the default kind that initBulletType set, which earns the
    // extra 5.
    for (auto [kind, count] : supply) {
        if (bigGreen && kind == kBulletLvse) kind = kBulletLvseda;
        int stock = timed ? kTimedStock : count;
        if (kind == defaultBulletType && extra) stock += 5;
        defaultBullets[kind] = stock;
    }
}

void Box2dMainLayer::initBombShelf() {
    battery = ArtilleryBatteryLayer::create(chosen(purchasedItems, kAimingGuideItem), batteryBulletType);
    if (!battery) return;
    battery->registerListener(this);
    addChild(battery, 1);
    battery->setBulletType(batteryBulletType, false);
}

// Runs after initBombShelf, as the hint animation plays on the battery. Without the item the
// status stays at none and onAttack never starts the machine gun.
void Box2dMainLayer::initMultiStatus() {
    multiBulletStatus = kMultiBulletNone;
    if (!chosen(purchasedItems, kMachineGunItem)) return;
    multiBulletStatus = kMultiBulletReady;
    addChangeBulletWidget();
    playChangeBulletAnimation(kMultiBulletEnterPicture);
    if (battery) battery->playMultiBulletHintAnimation();
}

bool Box2dMainLayer::hasDefaultBullet() const {
    for (const auto& [kind, count] : defaultBullets) {
        if (count > 0) return true;
    }
    return false;
}

int Box2dMainLayer::getDefaultBulletsCount() const {
    int total = 0;
    for (const auto& [kind, count] : defaultBullets) total += count;
    return total;
}

// Takes one bullet from the lowest kind in stock and drops the entry when it reaches zero. The
// machine gun's shots are free.
void Box2dMainLayer::useDefaultBullet() {
    if (multiBulletStatus == kMultiBulletFiring) return;
    auto entry = firstInStock(defaultBullets);
    if (entry == defaultBullets.end()) return;
    if (--entry->second == 0) defaultBullets.erase(entry);
}

bool Box2dMainLayer::hasPowerBullet() const { return getPowerBulletsCount() > 0; }

int Box2dMainLayer::getPowerBulletsCount() const {
    int total = 0;
    for (const auto& [kind, count] : powerBullets) {
        if (count > 0) total += count;
    }
    return total;
}

// Takes one bullet from the queue and writes its kind to the caller's variable, which keeps its
// value if the queue is empty. The cannon returns to the default kind only when the last bullet of
// that kind is gone and restore is set.
void Box2dMainLayer::useDefaultPowerBullet(Box2dBulletType& kind, bool restore) {
    auto entry = firstInStock(powerBullets);
    if (entry == powerBullets.end()) return;
    kind = entry->first;
    if (--entry->second > 0) return;
    powerBullets.erase(entry);
    if (restore && battery && battery->getBulletType() != defaultBulletType) {
        battery->setBulletType(defaultBulletType, true);
    }
}

int Box2dMainLayer::totalBulletsCount() const {
    // A random shot is paid for with a default bullet: the queued kind is
    // not a bullet of its own.
    return randomBulletMode ? getDefaultBulletsCount() : getDefaultBulletsCount() + getPowerBulletsCount();
}

Box2dBulletType Box2dMainLayer::generateRandomBullet() const {
    const std::set<Box2dBulletType>& unlocked = GameManager::sharedManager()->getUnlockedBulletsType();
    // Also keeps the modulo below from dividing by zero. With 5 kinds unlocked, a draw of 12 gives
    // 12 % 5 = 2, the third kind in ascending order.
    if (unlocked.empty()) return kBulletHua;
    return *std::next(unlocked.begin(), stage::Random::arc4random() % unlocked.size());
}

std::string Box2dMainLayer::changeBulletPictureOf(Box2dBulletType kind) {
    return kChangeBulletEffect + std::to_string(static_cast<int>(kind)) + ".png";
}

// Queues at most one bullet: a call while one is waiting changes nothing. The bullet is counted
// before the early return below, so a cannon that already shows this kind still gets it, just
// without the flash.
void Box2dMainLayer::generatePowerBullet(Box2dBulletType kind) {
    if (getPowerBulletsCount() > 0) return;
    ++powerBullets[kind];
    if (battery && battery->getBulletType() == kind) return;
    addChangeBulletWidget();
    // A flash already running is not restarted, but the cannon still changes to the new kind.
    if (!changeBulletAnimating) {
        playChangeBulletAnimation(changeBulletPictureOf(kind));
    }
    if (battery) battery->setBulletType(kind, true);
}

void Box2dMainLayer::setEnergy(int value) {
    energy = value;
    if (battery) battery->setEnergy(value, maxEnergy);
}

void Box2dMainLayer::addEnergy(int amount) {
    if (levelData && levelData->disenableEnergy()) return;
    if (multiBulletStatus == kMultiBulletFiring) return;
    // The power bullet is earned at the moment the bar fills. With a maximum of 100, adding 20 to
    // 90 stops at 100 and queues one; further gains fail the test energy < maxEnergy and queue
    // nothing until a shot or a loss lowers the bar.
    if (amount > 0 && energy < maxEnergy) {
        energy = std::min(energy + amount, maxEnergy);
        if (energy == maxEnergy) generatePowerBullet(generateRandomBullet());
    } else if (amount < 0 && energy > 0) {
        energy = std::max(energy + amount, 0);
    }
    // energy is already up to date here; the call passes it on to the battery's display.
    setEnergy(energy);
}

// ---- The machine gun ---------------------------------------------------

void Box2dMainLayer::stopMultiBullet() {
    // Does nothing unless the machine gun is firing, so a second call is harmless. The finished
    // status differs from ready, so later presses fire ordinary shots and do not start it again.
    if (multiBulletStatus != kMultiBulletFiring) return;
    unschedule(&Box2dMainLayer::onMultiBulletTimeup);
    multiBulletStatus = kMultiBulletFinished;
    playChangeBulletAnimation(kMultiBulletFinishPicture);
    if (battery) battery->stopMultiBulletHintAnimation();
}

void Box2dMainLayer::onMultiBulletTimeup(float) {
    stopMultiBullet();
    if (battery && battery->getBulletType() != defaultBulletType) {
        battery->setBulletType(randomBulletMode ? generateRandomBullet() : defaultBulletType, true);
    }
}

// ---- The change-bullet flash -------------------------------------------

void Box2dMainLayer::addChangeBulletWidget() {
    // The widget is loaded on first use and then kept, so later flashes reuse it.
    if (changeBulletWidget || !sceneUI) return;
    changeBulletWidget = stage::ui::WidgetReader::widgetFromFile(kChangeBulletLayout);
    if (!changeBulletWidget) return;
    changeBulletWidget->setPosition(GameGlobal::zeroPoint + stage::Vec2{0, 200});
    sceneUI->getRootWidget()->addChild(changeBulletWidget, 10);
}

void Box2dMainLayer::playChangeBulletAnimation(const std::string& image) {
    GameGlobal::playSound(kBulletChangeSound);
    if (auto* picture = stage::ui::UIHelper::seekWidget<stage::ui::ImageView>(changeBulletWidget, "Image_1")) {
        picture->loadTexture(image);
    }
    // Set before the animation starts and cleared in onChangeBulletAnimationFinished;
    // generatePowerBullet reads it to leave a running flash alone.
    changeBulletAnimating = true;
    changeBulletAction = playRetained(kChangeBulletFile, "Animation0", changeBulletCallback,
                                      &Box2dMainLayer::onChangeBulletAnimationFinished);
}

void Box2dMainLayer::onChangeBulletAnimationFinished() {
    if (!changeBulletAction) return;
    changeBulletAnimating = false;
    changeBulletAction->stop();
}

// ---- Bullets in flight and their end -----------------------------------

void Box2dMainLayer::onCreateBullet(Box2dBullet* bullet) {
    addBulletMovingParticle(bullet);
    addChild(bullet);
    showBulletsCountLabel(getDefaultBulletsCount());
    const Box2dBulletType kind = bullet->getType();
    // A dash or a detonation waits for the next press.
    if ((kind == kBulletGuiji || kind == kBulletYinshen) && battery) showHintArrowOnAttackMenu();
}

// The explosion starts while the bullet is still in the layer, and then the bullet and its trail
// go. The check for an empty supply waits until onBulletExplosionAnimationFinished.
void Box2dMainLayer::onBulletExplode(Box2dBullet* bullet) {
    playBulletExplosionAnimation(bullet);
    removeBulletResource(bullet);
    if (GameManager::sharedManager()->hasTouchedChangeMenu()) hideHintArrow();
}

// A killed bullet plays its death animation, whose end calls handleBulletDead. Otherwise there is
// nothing to wait for and it is called at once, so either path reaches the supply check once.
void Box2dMainLayer::onBulletDead(Box2dBullet* bullet, bool killed) {
    if (killed) {
        playBulletDeadAnimation(bullet);
        playBulletDeadSoundEffect();
        removeBulletResource(bullet);
    } else {
        removeBulletResource(bullet);
        handleBulletDead();
    }
    if (GameManager::sharedManager()->hasTouchedChangeMenu()) hideHintArrow();
}

void Box2dMainLayer::onBulletExplosionAnimationFinished(stage::Armature* armature, stage::MovementEventType type,
                                                        const std::string&) {
    if (type != stage::MovementEventType::Complete) return;
    removeArmature(armature);
    handleBulletDead();
}

void Box2dMainLayer::onBulletDeadAnimationFinished(stage::Armature* armature, stage::MovementEventType type,
                                                   const std::string&) {
    if (type != stage::MovementEventType::Complete) return;
    removeArmature(armature);
    handleBulletDead();
}

void Box2dMainLayer::removeBulletResource(Box2dBullet* bullet) {
    if (!bullet) return;
    // The trail's entry goes before the bullet leaves the layer, so the map keeps no key for a
    // removed bullet. A second call for a bullet that is still alive finds neither a trail nor a
    // parent and does nothing.
    if (auto trail = bulletParticles.find(bullet); trail != bulletParticles.end()) {
        if (trail->second) trail->second->removeFromParent();
        bulletParticles.erase(trail);
    }
    if (bullet->getParent() == this) removeChild(bullet);
}

// Ends the play once nothing is left to fire and nothing is in the air. With either remaining it
// returns, and the end of a later bullet asks again.
void Box2dMainLayer::handleBulletDead() {
    if (totalBulletsCount() > 0) return;
    const auto* bullets = controller->allBullets();
    if (bullets && !bullets->empty()) return;
    // While the play settles, the settlement checks it. Every devil dead
    // after a continue: nothing else would end the play.
    if (!isSettling()) readyToCheckScore(kScoreCheckingDelayed);
}

void Box2dMainLayer::showBulletsCountLabel(int count) {
    // Timed levels show no count, as their stock is a fixed large number. Elsewhere the label is
    // created on first use and only its text changes afterwards.
    if (!levelData || levelData->getLevelType() == LevelTypeTime) return;
    const std::string text = std::to_string(count);
    if (bulletsLabel) {
        bulletsLabel->setString(text);
        return;
    }
    if (!sceneUI) return;
    bulletsLabel = stage::ui::LabelAtlas::create();
    bulletsLabel->setProperty(text, kBulletsFont, 23, 32, '-');
    bulletsLabel->setPosition(89.6f, 912.0f + topOffset);
    sceneUI->addWidget(bulletsLabel);
}

// ---- Hint arrows -------------------------------------------------------

void Box2dMainLayer::showHintArrowOnAttackMenu() {
    HintArrow::sharedInstance()->show(this, GameGlobal::zeroPoint + stage::Vec2{566, 127});
}

void Box2dMainLayer::showHintArrowOnChangeMenu() {
    HintArrow::sharedInstance()->show(this, GameGlobal::zeroPoint + stage::Vec2{110, 127});
}

void Box2dMainLayer::hideHintArrow() { HintArrow::sharedInstance()->hide(); }

}  // namespace zavro
