// What the battle shows and plays around the simulation: the background,
// the top bar, the pause menu and its switches, the dropping level panel,
// the music, the devils' idle and ink-jet animations, the bullet trails and
// the short effects of hits, deaths and explosions.
#include <cstdio>

#include "app/GameGlobal.h"
#include "app/GameManager.h"
#include "battle/cannon/ArtilleryBatteryLayer.h"
#include "battle/main/Box2dMainLayer.h"
#include "battle/panels/LevelNumberLabel.h"
#include "data/GameLevelData.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/director/Director.h"
#include "engine/random/Random.h"
#include "engine/ui/particles/ParticleSystem.h"
#include "engine/ui/text/LabelAtlas.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ImageView.h"
#include "engine/ui/widgets/LabelAtlas.h"
#include "engine/ui/widgets/LayoutAction.h"
#include "engine/ui/widgets/LoadingBar.h"
#include "engine/ui/widgets/TouchGroup.h"
#include "engine/ui/widgets/UIHelper.h"
#include "engine/ui/widgets/WidgetReader.h"
#include "physics/Box2dBlock.h"
#include "physics/Box2dBullet.h"
#include "physics/Box2dController.h"
#include "physics/Box2dDevil.h"
#include "progress/UserDefaultsDataManager.h"

namespace zavro {

namespace {

using stage::ui::TouchEventType;

// Order of the layers from back to front: background at -1, ink jets at 2, scene UI and particles
// at 9, pause menu and level sign at 13.
constexpr int kSceneUIZ = 9;
constexpr int kConfigUIZ = 13;
constexpr int kEffectZ = 9;
constexpr int kInkJetZ = 2;
constexpr int kBombBlock = 2;
constexpr int kArmouredDevil = 2;
// Box2D bodies are placed in metres and nodes in pixels: a body at x = 5 belongs at pixel 160.
constexpr float kPixelsPerMetre = 32.0f;

// One handler, touchEvent, serves all the menu's buttons and tells them apart by these tags, so
// each value must differ from the others.
constexpr int kPauseTag = 1001;
constexpr int kMusicTag = 1003;
constexpr int kSoundTag = 1004;
constexpr int kRestartTag = 1005;
constexpr int kHomeTag = 1006;

// The plate under the progress bar, in the bar's layout.
constexpr stage::Vec2 kTopBarLevelNumberPosition{320, 866};
constexpr int kTopBarLevelNumberZ = 3;
// The dropping sign's window, high enough that the sign hangs clear above
// the success panel's ribbon.
constexpr stage::Vec2 kLevelSignDigitsPosition{50, 434};

// The bar's geometry, measured on the first top bar of the process.
struct BarGeometry {
    // False until initProgressUI has found a progress bar. After that the stored numbers are
    // reused and not measured again.
    bool measured = false;
    // Width as drawn, with the bar's horizontal scale already multiplied in.
    float width = 0;
    // The x of the bar's left edge, worked out from its position and anchor.
    float left = 0;
};

// A function-local static is built on the first call and then shared by every battle layer, so the
// measurement outlives the layer that made it.
BarGeometry& barGeometry() {
    static BarGeometry geometry;
    return geometry;
}

stage::Vec2 windowCentre() {
    stage::Size size = stage::Director::getInstance().getWinSize();
    return {size.width / 2, size.height / 2};
}

// The table is indexed by bullet type, 0 to 8, and its order must follow the enum. A type outside
// that range gives an empty name, on which playBulletExplosionAnimation does nothing.
std::string bulletExplosionArmature(Box2dBulletType kind) {
    static const char* const names[] = {"lvse", "haiyu", "hua", "nainiu", "mifeng", "guiji", "yinshen", "lianshe", "lvseda"};
    return kind >= 0 && kind <= 8 ? names[kind] : "";
}

// The system removes itself once it has finished, so callers only place it and add it, and must
// not keep the pointer. Null means the plist gave no system.
stage::ParticleSystem* oneShotParticles(const std::string& plist, const std::string& texture) {
    stage::ParticleSystem* particles = stage::ParticleSystem::create(plist);
    if (!particles) return nullptr;
    particles->setTextureFile(texture);
    particles->setAutoRemoveOnFinish(true);
    return particles;
}

UserDefaultsDataManager* userDefaults() { return GameManager::sharedManager()->getUserDefaultsDataManager(); }

}  // namespace

std::string Box2dMainLayer::bulletTrailFileOf(Box2dBulletType kind) {
    // Same order as the explosion table except at index 7, which borrows the trail of index 5. A
    // new bullet type needs an entry in both tables and a higher upper bound in both checks.
    static const char* const names[] = {"lvse", "haiyu", "hua", "nainiu", "mifeng", "guiji", "yinshen", "guiji", "lvseda"};
    if (kind < 0 || kind > 8) return "";
    return std::string("armature/bullet_moving_effect/") + names[kind] + ".plist";
}

std::string Box2dMainLayer::backgroundNameOf(int world) { return "beijing" + std::to_string(world); }

// The name serves as both folder and file: world 3 gives
// "armature/background/beijing3/beijing3.ExportJson".
std::string Box2dMainLayer::backgroundFileOf(int world) {
    const std::string name = backgroundNameOf(world);
    return "armature/background/" + name + "/" + name + ".ExportJson";
}

stage::Armature* Box2dMainLayer::createBackground(int world) {
    // The file has to be registered before the create below, which finds the armature's data by
    // name alone.
    stage::ArmatureDataManager::getInstance().addArmatureFileInfo(backgroundFileOf(world));
    stage::Armature* background = stage::Armature::create(backgroundNameOf(world));
    if (!background) return nullptr;
    background->getAnimation()->stop();
    background->getAnimation()->play("_ani1");
    background->setPosition(windowCentre());
    return background;
}

// ---- Scene UI ------------------------------------------------------------

void Box2dMainLayer::initSceneUI(int world, const std::string& music) {
    // Built once and kept if this runs again. It has to exist before initProgressUI, which hangs
    // the top bar on it.
    if (!sceneUI) {
        sceneUI = stage::ui::TouchGroup::create();
        sceneUI->setPosition(GameGlobal::zeroPoint);
        addChild(sceneUI, kSceneUIZ);
    }
    if (!backgroundArmature) initBackground(world);
    // Without level data the bar is laid out as for a normal level.
    initProgressUI(levelData ? levelData->getLevelType() : LevelTypeNormal);
    initConfigUI();
    playBackgroundMusic(music);
}

// Swaps the background for another world's. The old nodes leave the layer before their armature
// data is unregistered, so nothing on screen still relies on that data.
void Box2dMainLayer::initBackground(int world) {
    if (backgroundArmature) removeChild(backgroundArmature);
    if (backgroundExtension) removeChild(backgroundExtension);
    backgroundArmature = nullptr;
    backgroundExtension = nullptr;
    stage::ArmatureDataManager& armatures = stage::ArmatureDataManager::getInstance();
    if (!backgroundFile.empty()) armatures.removeArmatureFileInfo(backgroundFile);
    // Remembered so that the next call knows which file to unregister. Empty means none has been
    // registered yet.
    backgroundFile = backgroundFileOf(world);
    backgroundArmature = createBackground(world);
    if (backgroundArmature) addChild(backgroundArmature, -1);
    backgroundExtension = stage::ui::ImageView::create(kBackgroundExtension);
    if (backgroundExtension) {
        // Anchored by its top left corner, the picture hangs down from zeroPoint and covers the
        // strip below the play area. Its z puts it in front of the blocks and devils.
        backgroundExtension->setAnchorPoint({0, 1});
        backgroundExtension->setPosition(GameGlobal::zeroPoint);
        addChild(backgroundExtension, kSceneUIZ);
    }
}

void Box2dMainLayer::initProgressUI(int levelType) {
    topWidget = stage::ui::WidgetReader::widgetFromFile(kTopBarLayout);
    // All that follows, the item icons and the level number included, is hung on topWidget, so
    // nothing can be built without it.
    if (!topWidget) return;
    topWidget->setPosition({0, topOffset + kTopBarY});
    sceneUI->addWidget(topWidget);
    // In a timed level the layout's picture gives way to a clock at full size, moved 20 to the
    // right of its place in the layout.
    if (levelType == LevelTypeTime) {
        if (auto* image = stage::ui::UIHelper::seekWidget<stage::ui::ImageView>(topWidget, "Image_1")) {
            image->loadTexture(kClockPicture);
            image->setScale(1.0f);
            image->setPosition(image->getPosition() + stage::Vec2{20, 0});
        }
    }
    bronzeMark = stage::ui::UIHelper::seekWidget<stage::ui::ImageView>(topWidget, "Image_6_0");
    silverMark = stage::ui::UIHelper::seekWidget<stage::ui::ImageView>(topWidget, "Image_6_1");
    goldMark = stage::ui::UIHelper::seekWidget<stage::ui::ImageView>(topWidget, "Image_6");
    progressBar = stage::ui::UIHelper::seekWidget<stage::ui::LoadingBar>(topWidget, "ProgressBar_4");
    if (progressBar) {
        progressBar->setPercent(0);
        BarGeometry& bar = barGeometry();
        if (!bar.measured) {
            // A bar 400 wide at scale 0.5 is drawn 200 wide. If it stands at x = 300 with its
            // anchor in the middle, its left edge is 300 - 0.5 * 200 = 200.
            bar.width = progressBar->getSize().width * progressBar->getScaleX();
            bar.left = progressBar->getPosition().x - progressBar->getAnchorPoint().x * bar.width;
            bar.measured = true;
        }
        // Needs both the three marks found above and the geometry just measured, so it comes after
        // them.
        placeScoreMarks();
    }
    int n = 0;
    // n is the icon's place in the column, counted from 0 in the order in which the purchased
    // items are walked.
    for (int item : *purchasedItems) addItemIcon(item, n++);
    // On the bar's plate under the progress bar, so the player always knows
    // which level this is.
    if (stage::LabelAtlas* number = createLevelNumberLabel(worldId, levelId, LevelNumberFont::Small)) {
        number->setPosition(kTopBarLevelNumberPosition);
        topWidget->addChild(number, kTopBarLevelNumberZ);
    }
    // Comes last, once the bar and marks are in place, so that the score starts from zero on a
    // complete top bar.
    setScore(0);
}

// The whole bar stands for the gold score, and the other marks sit at their share of it. With the
// bar's left at 100, its width 400 and scores of 500, 750 and 1000, the marks go to x = 300, 400
// and 500.
void Box2dMainLayer::placeScoreMarks() {
    // A gold score of zero or less cannot serve as the divisor below, so the marks then keep their
    // places from the layout.
    if (!levelData || levelData->getGoldScore() <= 0) return;
    const BarGeometry& bar = barGeometry();
    // The division has to be done in floats: in integers 500 / 1000 would be 0 and the bronze mark
    // would fall on the left edge.
    const float gold = static_cast<float>(levelData->getGoldScore());
    const float xs[] = {bar.left + bar.width * static_cast<float>(levelData->getBronzeScore()) / gold,
                        bar.left + bar.width * static_cast<float>(levelData->getSilverScore()) / gold,
                        bar.left + bar.width};
    stage::ui::ImageView* marks[] = {bronzeMark, silverMark, goldMark};
    for (int i = 0; i < 3; ++i) {
        // Only x changes; each mark keeps its height from the layout. A mark the layout lacks is
        // skipped.
        if (marks[i]) marks[i]->setPosition({xs[i], marks[i]->getPosition().y});
    }
}

// The longest int takes 11 characters, which makes a path of 37 plus the terminator, well within
// the 60 of the buffer.
void Box2dMainLayer::addItemIcon(int item, int n) {
    char file[60];
    std::snprintf(file, sizeof file, "GameImages/items/item_%d.png", item);
    stage::ui::Button* icon = stage::ui::Button::create(file, file);
    // The icons run down the left side 50 apart: the first at y = 848, the second at 798, the
    // third at 748.
    icon->setPosition({36, 848.0f - 50.0f * static_cast<float>(n)});
    icon->setTouchEnabled(true);
    icon->addTouchEventListener([this](stage::ui::Widget* sender, TouchEventType type) { onItemSelected(sender, type); });
    icon->setPressedActionEnabled(true);
    icon->setBright(true);
    icon->setScale(0.4f);
    // The tag keeps the item's number on its icon.
    icon->setTag(item);
    topWidget->addChild(icon);
}

// The icons show what was bought and start nothing. A press merely clears the selected look again.
void Box2dMainLayer::onItemSelected(stage::ui::Widget* sender, stage::ui::TouchEventType type) {
    if (type != TouchEventType::Began) return;
    if (auto* button = dynamic_cast<stage::ui::Button*>(sender)) button->setSelected(false);
}

// ---- The pause menu -------------------------------------------------------

void Box2dMainLayer::initConfigUI() {
    configUI = stage::ui::TouchGroup::create();
    configUI->setPosition(GameGlobal::zeroPoint);
    addChild(configUI, kConfigUIZ);
    configWidget = stage::ui::WidgetReader::widgetFromFile(kConfigLayout);
    if (!configWidget) return;
    configWidget->setPosition({GameGlobal::zeroPoint.x + 550, topOffset - 10});
    configUI->addWidget(configWidget);
    // One listener for every button of the menu. It captures the layer itself, so the buttons must
    // not outlive it.
    auto handler = [this](stage::ui::Widget* sender, TouchEventType type) { touchEvent(sender, type); };
    // Finds a button by its layout name, tags it and connects it. It returns null if the layout
    // has no such button, which the uses below allow for. It holds handler by reference and so is
    // good only inside this function.
    auto button = [this, &handler](const char* name, int tag) {
        auto* found = stage::ui::UIHelper::seekWidget<stage::ui::Button>(configWidget, name);
        if (!found) return found;
        found->setTag(tag);
        found->addTouchEventListener(handler);
        return found;
    };
    pauseButton = button("Button_16", kPauseTag);
    // The menu starts hidden and dead to touches until the level sign has landed. This must come
    // after pauseButton is set, since enableConfigMenu works on that pointer.
    enableConfigMenu(false);
    struct Folded {
        const char* name;
        int tag;
        bool selected;
    };
    // For the two switches selected means "off", hence the negated settings. Restart and home have
    // no state and start unselected.
    const Folded folded[] = {{"Button_14", kSoundTag, !GameGlobal::soundOn},
                             {"Button_15", kMusicTag, !GameGlobal::musicOn},
                             {"Button_13", kRestartTag, false},
                             {"Button_7", kHomeTag, false}};
    for (const Folded& f : folded) {
        if (stage::ui::Button* found = button(f.name, f.tag)) {
            // Scale 0 keeps these four out of sight while the menu is folded.
            found->setScale(0);
            found->setSelected(f.selected);
        }
    }
}

// Disabling stops the pause button's touches and hides the whole menu with it. Either pointer may
// be null if the layout or the button was not found.
void Box2dMainLayer::enableConfigMenu(bool on) {
    if (pauseButton) pauseButton->setEnabled(on);
    if (configWidget) configWidget->setVisible(on);
}

// The press itself only tidies the look; the action waits for Ended, so a touch that ends in
// another way does nothing.
void Box2dMainLayer::touchEvent(stage::ui::Widget* sender, stage::ui::TouchEventType type) {
    auto* button = dynamic_cast<stage::ui::Button*>(sender);
    if (!button) return;
    const int tag = button->getTag();
    if (type == TouchEventType::Began) {
        // Restart and home must not stay selected. The music and sound switches are left alone
        // here, because their selected look carries the setting.
        if (tag == kRestartTag || tag == kHomeTag) button->setSelected(false);
        return;
    }
    if (type != TouchEventType::Ended) return;
    GameGlobal::playSound(kClickSound);
    switch (tag) {
        case kPauseTag: togglePause(); break;
        case kMusicTag: toggleMusic(button); break;
        case kSoundTag: toggleSound(button); break;
        // Neither restart nor home acts at once. Both ask first, and the work is done in
        // onLoseStrengthHintLayerConfirmSelected.
        case kRestartTag: showLoseStrengthHintLayer(LoseStrengthHintRestart); break;
        case kHomeTag: showLoseStrengthHintLayer(LoseStrengthHintHome); break;
        default: break;
    }
}

void Box2dMainLayer::togglePause() {
    // Presses are dropped while the menu is still moving. The flag set here is cleared in
    // onConfigMenuAnimationFinished, so pause and resume cannot overlap halfway through a fold.
    if (configMenuBusy) return;
    configMenuBusy = true;
    halted = !halted;
    if (halted) {
        if (pauseButton) pauseButton->setSelected(true);
        pause();
        // Pausing drops the level sign again, and with it the menu is shut until the sign has
        // landed. The other branch takes the sign away before the battle runs on.
        playLevelPopoutAnimation();
    } else {
        removeLevelPopoutArmature();
        resume();
        if (pauseButton) pauseButton->setSelected(false);
    }
}

void Box2dMainLayer::toggleMusic(stage::ui::Button* button) {
    GameGlobal::musicOn = !GameGlobal::musicOn;
    // The setting is flushed at once, so it holds even if the game is ended right after. Without a
    // store the switch still works for the running session.
    if (UserDefaultsDataManager* store = userDefaults()) {
        store->setMusicOn(GameGlobal::musicOn);
        store->flush();
    }
    // With no track address known there is nothing to switch on or off, so this level's own music
    // is started. Otherwise handMusic applies the new setting to the current track.
    if (GameGlobal::musicUrl.empty()) {
        playBackgroundMusic(musicFile);
    } else {
        GameGlobal::handMusic();
    }
    // A selected switch reads "off".
    button->setSelected(!GameGlobal::musicOn);
}

void Box2dMainLayer::toggleSound(stage::ui::Button* button) {
    GameGlobal::soundOn = !GameGlobal::soundOn;
    if (UserDefaultsDataManager* store = userDefaults()) {
        store->setSoundOn(GameGlobal::soundOn);
        store->flush();
    }
    // Comes after the flag is flipped, so that handSound works with the new setting.
    GameGlobal::handSound();
    button->setSelected(!GameGlobal::soundOn);
}

void Box2dMainLayer::playConfigMenuUnfoldAnimation() {
    // The action is kept in configMenuAction because its end is reported later, and
    // onConfigMenuAnimationFinished needs it then to stop it. Folding uses the same pointer and
    // the same callback.
    configMenuAction = playRetained("ConfigUI.json", "Animation0", configMenuCallback,
                                    &Box2dMainLayer::onConfigMenuAnimationFinished);
}

void Box2dMainLayer::playConfigMenuFoldAnimation() {
    configMenuAction = playRetained("ConfigUI.json", "Animation1", configMenuCallback,
                                    &Box2dMainLayer::onConfigMenuAnimationFinished);
}

// Shared end of folding and unfolding. Once the action has been dropped, a further report finds a
// null pointer and changes nothing.
void Box2dMainLayer::onConfigMenuAnimationFinished() {
    if (!configMenuAction) return;
    configMenuAction->stop();
    configMenuAction = nullptr;
    // With a restart waiting, the menu is shut as soon as its animation ends, and the pause button
    // loses its selected look.
    if (restartPending) {
        enableConfigMenu(false);
        if (pauseButton) pauseButton->setSelected(false);
    }
    // From here on togglePause takes presses again.
    configMenuBusy = false;
}

// ---- The dropping level panel -------------------------------------------

void Box2dMainLayer::playLevelPopoutAnimation() {
    // One sign at a time: removeLevelPopoutArmature has to clear the pointer before another can
    // drop.
    if (levelPopoutArmature) return;
    levelPopoutArmature = stage::Armature::create("diaoluomianban");
    if (!levelPopoutArmature) return;
    // The listener is set before play so that no event of the movement can be missed.
    levelPopoutArmature->getAnimation()->setMovementEventListener(
        [this](stage::Armature* armature, stage::MovementEventType type, const std::string& movement) {
            onLevelPopoutAnimationFinished(armature, type, movement);
        });
    levelPopoutArmature->getAnimation()->play("Animation1", 0);
    const stage::Vec2 zero = GameGlobal::zeroPoint;
    // zeroPoint's height counts twice: at (0, 0) the sign stands at (320, 480), at (0, 88) it
    // stands at (320, 656).
    levelPopoutArmature->setPosition({zero.x + 320, 2 * zero.y + 480});
    addChild(levelPopoutArmature, kConfigUIZ);
    // The menu is out of reach while the sign falls, and onLevelPopoutAnimationFinished opens it
    // again.
    enableConfigMenu(false);
}

void Box2dMainLayer::onLevelPopoutAnimationFinished(stage::Armature*, stage::MovementEventType type,
                                                    const std::string&) {
    // Other events of the movement are ignored, and so is a report that comes after the sign has
    // been removed.
    if (type != stage::MovementEventType::Complete || !levelPopoutArmature) return;
    // The digits are added only after the landing, as a child of the sign, so they go away with
    // it.
    if (stage::LabelAtlas* label = createLevelNumberLabel(worldId, levelId, LevelNumberFont::Big)) {
        label->setPosition(kLevelSignDigitsPosition);
        levelPopoutArmature->addChild(label, 10);
    }
    // If the success panel is already up, the menu stays shut, so the battle cannot be paused
    // behind it.
    if (!successLayer) enableConfigMenu(true);
}

// Clearing the pointer is what allows the next pause to drop a new sign. With no sign this does
// nothing.
void Box2dMainLayer::removeLevelPopoutArmature() {
    if (!levelPopoutArmature) return;
    levelPopoutArmature->getAnimation()->stop();
    levelPopoutArmature->removeAllChildren();
    levelPopoutArmature->removeFromParent();
    levelPopoutArmature = nullptr;
}

// ---- Music and sound ------------------------------------------------------

void Box2dMainLayer::playBackgroundMusic(const std::string& name) {
    // The running track is stopped under its own address before the next one starts, so two never
    // play over each other. The new one is asked to loop.
    GameGlobal::stopMusic(GameGlobal::musicUrl);
    GameGlobal::playMusic(kMusicFolder + name, true);
}

void Box2dMainLayer::playBulletDeadSoundEffect() { GameGlobal::playSound(kBulletDeadSound); }

// ---- Devil idle animations ------------------------------------------------

void Box2dMainLayer::startTimer(float) {
    stopTimer();
    schedule(&Box2dMainLayer::onReadyToPlayDevilAnimation, 0.5f);
    scheduleOnce(&Box2dMainLayer::onReadyToPlayDevilSpecialAnimation, 2.0f);
}

void Box2dMainLayer::stopTimer() {
    // startTimer is on the list too, so a start that is still waiting is called off as well.
    unschedule(&Box2dMainLayer::startTimer);
    unschedule(&Box2dMainLayer::onReadyToPlayDevilAnimation);
    unschedule(&Box2dMainLayer::onReadyToPlayDevilSpecialAnimation);
}

void Box2dMainLayer::onReadyToPlayDevilAnimation(float) { randomPlayingDevilAnimation(); }

void Box2dMainLayer::randomPlayingDevilAnimation() {
    const auto* devils = controller->allDevils();
    // Must come before the pick: with no devils generateRandomNumbers adds nothing, and
    // picks.front() would read an empty vector.
    if (!devils || devils->empty()) return;
    std::vector<int> picks;
    generateRandomNumbers(static_cast<int>(devils->size()), 1, picks);
    Box2dDevil* devil = (*devils)[static_cast<std::size_t>(picks.front())].get();
    // A devil already moving is left alone and no other is drawn in its place, so some ticks pass
    // without an animation.
    if (!devil->isPlayingAnimation()) devil->playAnimation();
}

// Runs once for each startTimer, unlike the half-second idle pick.
void Box2dMainLayer::onReadyToPlayDevilSpecialAnimation(float) {
    unschedule(&Box2dMainLayer::onReadyToPlayDevilSpecialAnimation);
    randomPlayingDevilSpecialAnimation();
}

void Box2dMainLayer::randomPlayingDevilSpecialAnimation() {
    const auto* devils = controller->allDevils();
    if (!devils) return;
    for (const auto& devil : *devils) {
        // Every devil takes part, not one picked at random, except those already in their special
        // status.
        if (!devil->isSpecialStatus()) devil->playSpecialAnimationForLayer(true);
    }
}

// Appends howMany numbers from 0 to count - 1 and leaves what out already holds. Each draw is
// independent, so a number can come twice. With count 4, a raw value of 10 gives 2.
void Box2dMainLayer::generateRandomNumbers(int count, int howMany, std::vector<int>& out) const {
    // Also keeps zero away from the modulo below.
    if (count <= 0) return;
    for (int i = 0; i < howMany; ++i) {
        out.push_back(static_cast<int>(stage::Random::arc4random() % static_cast<std::uint32_t>(count)));
    }
}

// ---- Ink-jet effects --------------------------------------------------------

void Box2dMainLayer::playAllInkJetEffect(float) {
    unschedule(&Box2dMainLayer::playAllInkJetEffect);
    if (inkJetDevils.empty()) return;
    auto it = inkJetDevils.begin();
    std::advance(it, stage::Random::arc4random() % inkJetDevils.size());
    Box2dDevil* devil = *it;
    inkJetDevils.erase(it);
    // Exactly enough for five letters, one digit and the terminator. The modulo keeps the number
    // at 0 to 2; a two-digit number would be cut off.
    char name[7];
    std::snprintf(name, sizeof name, "penmo%u", static_cast<unsigned>(stage::Random::arc4random() % 3));
    if (stage::Armature* effect = stage::Armature::create(name)) {
        effect->setPosition(devil->getPositionInBox2dWorld());
        addChild(effect, kInkJetZ);
        effect->getAnimation()->setMovementEventListener(
            [this](stage::Armature* armature, stage::MovementEventType type, const std::string& movement) {
                onInkJetShowEvent(armature, type, movement);
            });
        effect->getAnimation()->play("1");
        // An earlier effect of this devil has to go first. Overwriting its entry would leave it on
        // the layer with nothing pointing to it.
        removeInkJetEffect(devil);
        inkJetEffects[devil] = effect;
    }
    // lrand48 gives 0 to 2^31 - 1, so u lies in [0, 1) and the wait between 0.1 and 2.1 seconds; u
    // = 0.5 gives 1.1.
    const double u = static_cast<double>(stage::Random::lrand48()) / 2147483648.0;
    scheduleOnce(&Box2dMainLayer::playAllInkJetEffect, static_cast<float>(2 * u + 0.1));
}

void Box2dMainLayer::onInkJetShowEvent(stage::Armature* armature, stage::MovementEventType type, const std::string&) {
    // When the opening movement "1" has run out, the effect goes over to "2". It is not removed
    // here and stays until removeInkJetEffect or removeAllInkJetEffect takes it down.
    if (type == stage::MovementEventType::Complete) armature->getAnimation()->play("2");
}

// The devil serves only as a key and is not dereferenced. One without an effect is ignored.
void Box2dMainLayer::removeInkJetEffect(Box2dDevil* devil) {
    auto it = inkJetEffects.find(devil);
    if (it == inkJetEffects.end()) return;
    it->second->getAnimation()->stop();
    it->second->removeFromParent();
    inkJetEffects.erase(it);
}

void Box2dMainLayer::removeAllInkJetEffect() {
    // Emptying this set also ends the chain: a playAllInkJetEffect still waiting finds it empty
    // and does not schedule itself again.
    inkJetDevils.clear();
    for (auto& [devil, effect] : inkJetEffects) {
        effect->getAnimation()->stop();
        effect->removeFromParent();
    }
    // Cleared after the loop, since erasing entries inside it would upset the iteration.
    inkJetEffects.clear();
}

// ---- One-shot effects -------------------------------------------------------

stage::Armature* Box2dMainLayer::playEffect(const std::string& name, const std::string& animation,
                                            const stage::Vec2& position, int zOrder,
                                            stage::MovementEventListener finished) {
    stage::Armature* effect = stage::Armature::create(name);
    // The caller's listener is never called in this case, so a caller must not count on it for its
    // own bookkeeping.
    if (!effect) return nullptr;
    effect->setPosition(position);
    addChild(effect, zOrder);
    // Without a listener of its own the effect removes itself when its movement is complete. A
    // caller that passes one takes over that duty and has to call removeArmature.
    if (!finished) {
        finished = [this](stage::Armature* armature, stage::MovementEventType type, const std::string&) {
            if (type == stage::MovementEventType::Complete) removeArmature(armature);
        };
    }
    effect->getAnimation()->setMovementEventListener(std::move(finished));
    effect->getAnimation()->play(animation, 0);
    return effect;
}

// Takes an effect down from inside its own listener or from outside; null is ignored.
void Box2dMainLayer::removeArmature(stage::Armature* armature) {
    if (!armature) return;
    armature->getAnimation()->stop();
    armature->cleanup();
    // It may be reporting from its own update: it lives to the end of the frame.
    armature->retain();
    armature->autorelease();
    armature->removeFromParent();
}

void Box2dMainLayer::onHitWall(const stage::Vec2& point) {
    playEffect("peng", "Animation1", point, 0);
    GameGlobal::playSound(kHitWallSound);
}

void Box2dMainLayer::playDevilDeadAnimation(Box2dDevil* devil) {
    // Armoured devils begin dying a tenth of a second late, all others at once.
    const float delay = devil->getType() == kArmouredDevil ? 0.1f : 0.0f;
    devil->playDeadAnimationWithDelay(delay, [this](Box2dDevil* dead) { onDevilDeadAnimationFinished(dead); });
}

void Box2dMainLayer::onDevilDeadAnimationFinished(Box2dDevil* devil) {
    // The controller is told while the devil is still on the layer. Only then does the node leave
    // it.
    controller->objectReadyDeleted(devil);
    // The layer may hold the last reference while the devil is still reporting.
    devil->retain();
    devil->autorelease();
    devil->removeFromParent();
}

void Box2dMainLayer::playBlockDeadAnimation(Box2dBlock* block) {
    // Only bomb blocks have an effect and a sound here. The others go silently.
    if (block->getType() != kBombBlock) return;
    playEffect("daji4", "zhadan", block->getPositionInBox2dWorld(), 0);
    GameGlobal::playSound(kBombSound);
}

void Box2dMainLayer::playBulletDeadAnimation(Box2dBullet* bullet) {
    // The effect is a child of the layer at a copied position, so it plays on after the bullet
    // itself has gone.
    playEffect("zidanxiaoshi", "Animation1", bullet->getPositionInBox2dWorld(), 0,
               [this](stage::Armature* armature, stage::MovementEventType type, const std::string& movement) {
                   onBulletDeadAnimationFinished(armature, type, movement);
               });
}

void Box2dMainLayer::playBulletExplosionAnimation(Box2dBullet* bullet) {
    const std::string name = bulletExplosionArmature(bullet->getType());
    if (name.empty()) return;
    stage::Vec2 position = bullet->getPositionInBox2dWorld();
    // The body's own position is preferred, turned from metres into pixels: (5, 10) becomes (160,
    // 320). The node's position serves only when there is no body.
    if (const b2Body* body = bullet->getBody()) {
        position = {body->GetPosition().x * kPixelsPerMetre, body->GetPosition().y * kPixelsPerMetre};
    }
    playEffect(name, "yin", position, 0,
               [this](stage::Armature* armature, stage::MovementEventType type, const std::string& movement) {
                   onBulletExplosionAnimationFinished(armature, type, movement);
               });
    GameGlobal::playSound(kBulletExplodeSound);
}

void Box2dMainLayer::addDevilDeadParticle(const stage::Vec2& position) {
    stage::ParticleSystem* particles = oneShotParticles(kDevilDeadParticles, kDevilDeadTexture);
    if (!particles) return;
    particles->setPosition(position);
    addChild(particles, kEffectZ);
}

stage::Vec2 Box2dMainLayer::timeEffectPosition() const {
    // The effect sits 40 left of the countdown and 100 below it: a label at (320, 800) gives (280,
    // 700). Without a label the offset is taken from the origin.
    return (countDownLabel ? countDownLabel->getPosition() : stage::Vec2{}) - stage::Vec2{40, 100};
}

void Box2dMainLayer::playPositiveTimeAnimation() {
    // While one is running, a further bonus shows and plays nothing.
    if (positiveTimeArmature) return;
    positiveTimeArmature = playEffect("shijian2.0", "1", timeEffectPosition(), kEffectZ,
                                      [this](stage::Armature* armature, stage::MovementEventType type, const std::string&) {
                                          if (type != stage::MovementEventType::Complete) return;
                                          removeArmature(armature);
                                          // The default listener of playEffect would remove the
                                          // armature but leave this pointer set, and no later
                                          // bonus could be shown. Hence a listener of its own.
                                          positiveTimeArmature = nullptr;
                                      });
    GameGlobal::playSound(kIncreaseTimeSound);
}

void Box2dMainLayer::playNegativeTimeAnimation() {
    // Guarded by a pointer separate from the positive one, so a gain and a loss can show at the
    // same time.
    if (negativeTimeArmature) return;
    negativeTimeArmature = playEffect("shijian2.0", "2", timeEffectPosition(), kEffectZ,
                                      [this](stage::Armature* armature, stage::MovementEventType type, const std::string&) {
                                          if (type != stage::MovementEventType::Complete) return;
                                          removeArmature(armature);
                                          negativeTimeArmature = nullptr;
                                      });
    GameGlobal::playSound(kDecreaseTimeSound);
}

void Box2dMainLayer::playSpeedupAnimation(const stage::Vec2& position) {
    // The guard covers the whole speedup: while the armature plays, smoke, battery animation and
    // sound are not repeated either.
    if (speedupArmature) return;
    speedupArmature = playEffect("ziyan", "1", position, kEffectZ,
                                 [this](stage::Armature* armature, stage::MovementEventType type, const std::string&) {
                                     if (type != stage::MovementEventType::Complete) return;
                                     removeArmature(armature);
                                     speedupArmature = nullptr;
                                 });
    // The smoke is independent of the armature and removes itself, so no pointer to it is kept.
    if (stage::ParticleSystem* smoke = oneShotParticles(kSpeedupSmoke, kSpeedupSmokeTexture)) {
        smoke->setPosition(position);
        addChild(smoke, kEffectZ);
    }
    if (battery) battery->playSpeedupAnimation();
    GameGlobal::playSound(kSpeedupSound);
}

// ---- Bullet trails ----------------------------------------------------------

void Box2dMainLayer::addBulletMovingParticle(Box2dBullet* bullet) {
    const std::string file = bulletTrailFileOf(bullet->getType());
    if (file.empty()) return;
    // A bullet has at most one trail. An old one is stopped and taken off the layer before its
    // entry is replaced, or it would stay there with nothing to move it.
    if (auto it = bulletParticles.find(bullet); it != bulletParticles.end()) {
        it->second->stopSystem();
        it->second->removeFromParent();
        bulletParticles.erase(it);
    }
    stage::ParticleSystem* trail = stage::ParticleSystem::create(file);
    if (!trail) return;
    trail->setTextureFile(kBulletTrailTexture);
    trail->setPosition(bullet->getPositionInBox2dWorld());
    addChild(trail);
    // Keyed by the bullet's address, by which updateBulletsParticle finds the trail again.
    bulletParticles[bullet] = trail;
}

// The trails are children of the layer, not of the bullets, so they have to be moved along by
// hand. A bullet without a trail is skipped, and a trail whose bullet is no longer in the
// controller's list stays where it was.
void Box2dMainLayer::updateBulletsParticle() {
    const auto* bullets = controller->allBullets();
    if (!bullets) return;
    for (const auto& bullet : *bullets) {
        auto it = bulletParticles.find(bullet.get());
        if (it != bulletParticles.end()) it->second->setPosition(bullet->getPositionInBox2dWorld());
    }
}

}  // namespace zavro
