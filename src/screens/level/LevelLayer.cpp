#include "screens/level/LevelLayer.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/GameGlobal.h"
#include "app/GameManager.h"
#include "app/SceneManager.h"
#include "battle/panels/LevelInfoLayer.h"
#include "data/GameLevelData.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/menus/Menu.h"
#include "engine/ui/menus/MenuItemImage.h"
#include "engine/ui/menus/MenuItemSprite.h"
#include "engine/ui/scroll/ScrollView.h"
#include "engine/ui/text/Label.h"
#include "engine/ui/text/LabelAtlas.h"
#include "progress/GameLevelManager.h"
#include "screens/level/LevelLayerListener.h"
#include "screens/main/LoadingScene.h"
#include "screens/main/OpeningAnimationScene.h"
#include "screens/world/WorldScene.h"
#include "widgets/AnimatedMaskLayer.h"

namespace zavro {

namespace {

constexpr const char* kWorldMusic = "GameSound/music/world_scene.mp3";
constexpr const char* kClickSound = "GameSound/ui_dianji.mp3";
constexpr const char* kCloseSound = "GameSound/ui_close.mp3";
constexpr const char* kLayoutFile = "level/%s.en";
constexpr int kDigitWidth = 32;
constexpr int kDigitHeight = 50;
constexpr int kColumns = 4;
constexpr float kFirstX = 92;
constexpr float kColumnStep = 150;
constexpr float kTopY = LevelLayer::kViewHeight - 60;
constexpr float kRowStep = 135;
constexpr int kStarsPerLevel = 3;
constexpr int kStarZOrder = 1;
// The stars make a row across the foot of their own tile, under its
// number, each this part of a star's width from the next; hung below the
// tile they would lie on the top of the tile under it.
constexpr float kStarStep = 0.8f;
constexpr float kStarRise = 12;
// The world's name, as its card on the world map names it, in the band
// between the top bar and the first row.
constexpr float kWorldNameY = 836;
constexpr float kWorldNameSize = 38;
constexpr stage::Color3B kWorldNameColour{255, 236, 170};
constexpr stage::Color4B kWorldNameOutline{40, 22, 60, 255};
constexpr int kWorldNameOutlineWidth = 4;

GameManager* game() { return GameManager::sharedManager(); }

std::string formatted(const char* format, int value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A button picture with the level number centred on it.
stage::Sprite* numberedPicture(const std::string& file, int level) {
    stage::Sprite* picture = stage::Sprite::create(file);
    auto* number = stage::LabelAtlas::create(std::to_string(level), LevelLayer::kLevelFont, kDigitWidth,
                                             kDigitHeight, '-');
    number->setAnchorPoint({0.5f, 0.5f});
    const stage::Size size = picture->getContentSize();
    number->setPosition({size.width / 2, size.height / 2});
    picture->addChild(number);
    return picture;
}

}  // namespace

LevelLayer* LevelLayer::create(int world) { return stage::createAutoreleased<LevelLayer>(world); }

LevelLayer::~LevelLayer() {
    // The panel may outlive the layer in the autorelease pool: it must not
    // call back.
    if (levelInfoLayer_) levelInfoLayer_->unregisterListener();
    // Asks first whether the mask exists, so that tearing down the layer does not go through the
    // getter without one.
    if (game()->hasAnimatedMaskLayer()) game()->getAnimatedMaskLayer()->hide(false);
    removeAllChildren();
}

// Levels count from 1, so one is taken off before dividing. Level 7 gives k = 6, column 2, row 1
// and lands at (92 + 300, 615 - 135) = (392, 480). Level 21 gives k = 0 on page 1 and lands at (92
// + 640, 615) = (732, 615), one view width to the right of level 1.
stage::Vec2 LevelLayer::levelPosition(int level) {
    const int k = (level - 1) % kLevelsPerPage;
    const int page = (level - 1) / kLevelsPerPage;
    const int column = k % kColumns;
    const int row = k / kColumns;
    return {kFirstX + static_cast<float>(page) * kViewWidth + static_cast<float>(column) * kColumnStep,
            kTopY - static_cast<float>(row) * kRowStep};
}

bool LevelLayer::init(int world) {
    if (!ColorLayer::init(stage::Color4B{0, 0, 0, 0})) return false;
    if (GameGlobal::musicUrl != kWorldMusic) GameGlobal::playMusic(kWorldMusic, true);
    world_ = world;
    GameLevelManager* levels = game()->getGameLevelManager();
    levels->parseUnlockedLevelsInfo(world_);

    const stage::Size viewSize{kViewWidth, kViewHeight};
    stage::Layer* container = stage::Layer::create();
    container->setContentSize(viewSize);
    scrollView_ = stage::ScrollView::create(viewSize, container);
    scrollView_->setPosition(GameGlobal::zeroPoint + stage::Vec2{0, kViewBottom});
    scrollView_->setDirection(stage::ScrollViewDirection::Horizontal);
    scrollView_->setTouchEnabled(false);
    scrollView_->setDelegate(this);
    addChild(scrollView_);

    const int count = levels->getLevelCount(world_);
    pageCount_ = (count + kLevelsPerPage - 1) / kLevelsPerPage;
    const bool worldUnlocked = levels->isWorldUnlocked(world_);
    levelMenu_ = stage::Menu::create();
    levelMenu_->setPosition({0, 0});
    levelMenu_->setTouchPriority(0);
    container->addChild(levelMenu_);
    for (int level = 1; level <= count; ++level) addLevel(level, worldUnlocked);

    addReturnButton();
    addWorldName();
    return true;
}

void LevelLayer::addLevel(int level, bool worldUnlocked) {
    // A locked world locks each of its levels, whatever is recorded for the level itself, and a
    // locked level shows no earned stars.
    const bool unlocked = worldUnlocked && game()->getGameLevelManager()->isLevelUnlocked(world_, level);
    // A damaged store may hold any number; the pictures go from 0 to 3.
    const int stars = unlocked ? std::clamp(game()->getStar(world_, level), 0, kStarsPerLevel) : 0;
    stage::MenuItem* item = unlocked ? makeUnlockedItem(level, stars) : makeLockedItem();
    item->setPressAnimationEnabled(false);
    item->setTag(level);
    item->setPosition(levelPosition(level));
    levelMenu_->addChild(item);
    // Comes after setPosition(), because the stars are placed from the item's position and size.
    addStars(item, stars);
}

stage::MenuItem* LevelLayer::makeUnlockedItem(int level, int stars) {
    // The number is built twice, since each of the two pictures carries its own label as a child.
    return stage::MenuItemSprite::create(numberedPicture(formatted(kLevelPicture, stars), level),
                                         numberedPicture(formatted(kLevelPictureSelected, stars), level),
                                         [this](stage::MenuItem* item) { onUnlockedLevelSelected(item); });
}

stage::MenuItem* LevelLayer::makeLockedItem() {
    return stage::MenuItemImage::create(kLockedPicture, kLockedPicture,
                                        [this](stage::MenuItem* item) { onLockedLevelSelected(item); });
}

void LevelLayer::addStars(const stage::MenuItem* item, int stars) {
    const stage::Vec2 centre = item->getPosition();
    const stage::Size itemSize = item->getContentSize();
    for (int j = 0; j < kStarsPerLevel; ++j) {
        stage::Sprite* star = stage::Sprite::create(stars + j > 2 ? kStar : kStarLocked);
        const stage::Size size = star->getContentSize();
        // Star j stands 1 - j steps right of the centre: star 2, the first to
        // light, on the left.
        const float across = static_cast<float>(1 - j) * kStarStep * size.width;
        star->setPosition({centre.x + across, centre.y - itemSize.height / 2 + kStarRise});
        scrollView_->getContainer()->addChild(star, kStarZOrder);
    }
}

void LevelLayer::addWorldName() {
    const std::string name = GameGlobal::getText("world_name_" + std::to_string(world_));
    if (name.empty()) return;
    worldName_ = stage::Label::create(name, kWorldNameSize);
    worldName_->setAnchorPoint({0.5f, 0.5f});
    worldName_->setPosition(GameGlobal::zeroPoint + stage::Vec2{kViewWidth / 2, kWorldNameY});
    worldName_->setColor(kWorldNameColour);
    worldName_->enableOutline(kWorldNameOutline, kWorldNameOutlineWidth);
    addChild(worldName_);
}

void LevelLayer::addReturnButton() {
    auto* item = stage::MenuItemImage::create(kReturn, kReturnSelected,
                                              [this](stage::MenuItem* sender) { onReturnSelected(sender); });
    item->setName(kReturnName);
    // The back key leads back to the world map as this button does; the
    // panels opened over the grid hear it first.
    item->setBackKey(true);
    const stage::Size window = stage::Director::getInstance().getWinSize();
    item->setPosition({0.1f * window.width, 0.05f * window.height});
    returnMenu_ = stage::Menu::create({item});
    returnMenu_->setPosition({GameGlobal::zeroPoint.x, 0});
    returnMenu_->setTouchPriority(0);
    addChild(returnMenu_);
}

void LevelLayer::onEnter() {
    // Before the children enter, so that the menus on the layer are asked
    // first.
    stage::Director::getInstance().getTouchDispatcher().addTargetedHandler(this, 0, false);
    ColorLayer::onEnter();
}

void LevelLayer::onExit() {
    // Undoes the registration made in onEnter(), so the layer is a touch target just while it is
    // on stage.
    stage::Director::getInstance().getTouchDispatcher().removeHandler(this);
    ColorLayer::onExit();
}

int LevelLayer::panelZOrder() const { return scrollView_->getZOrder() + 1; }

void LevelLayer::onUnlockedLevelSelected(stage::MenuItem* item) {
    GameGlobal::playSound(kClickSound);
    // An open panel goes before its successor is created, so that levelInfoLayer_ does not lose
    // track of one that is still attached.
    if (levelInfoLayer_ && levelInfoLayer_->getParent()) removeLevelInfoLayer();
    LevelInfoLayer* panel = LevelInfoLayer::create(world_, item->getTag());
    // A level the catalogue does not know has no panel, and no mask that
    // would hold every touch with nothing to close.
    if (!panel) return;
    // Mask and panel get the same z-order, so the order of these calls matters: the panel is added
    // after the mask in order to lie above it.
    game()->getAnimatedMaskLayer()->show(this, {0, 0}, panelZOrder());
    levelInfoLayer_ = panel;
    levelInfoLayer_->registerListener(this);
    addChild(levelInfoLayer_, panelZOrder());
}

void LevelLayer::removeLevelInfoLayer() {
    if (!levelInfoLayer_) return;
    // Its going tells onLevelInfoLayerDealloced; the pointer goes first.
    LevelInfoLayer* panel = levelInfoLayer_;
    levelInfoLayer_ = nullptr;
    panel->removeFromParent();
}

// Strength is checked here but not spent. When it is lacking, the method returns before the panel
// is removed, so the level info stays open and play can be pressed again after a refill. Past that
// check the panel is gone even if the level has no record or no layout file; the player then stays
// on the grid.
void LevelLayer::onLevelInfoLayerSelectedPlayButton(int world, int level) {
    GameGlobal::playSound(kClickSound);
    if (game()->getStrength() < 1) {
        if (listener_) listener_->onLevelLayerStrengthLacked();
        return;
    }
    removeLevelInfoLayer();
    const GameLevelData* record = game()->getGameLevelManager()->getLevelData(world, level);
    if (!record) return;
    char layout[256];
    // The record's name is put into the layout path, so a name of "a" is looked up as
    // "level/a.en".
    std::snprintf(layout, sizeof layout, kLayoutFile, record->getReferredXml().c_str());
    if (!stage::FileUtils::isFileExist(layout)) return;
    // The casts give both branches a common type, which the conditional operator needs for two
    // unrelated scene pointers.
    stage::Scene* next = world == 1 && level == 1
                             ? static_cast<stage::Scene*>(OpeningAnimationScene::create(1, 1))
                             : static_cast<stage::Scene*>(LoadingScene::create(world, level));
    game()->getSceneManager()->replaceScene(next);
}

void LevelLayer::onLevelInfoLayerClosed() {
    GameGlobal::playSound(kCloseSound);
    removeLevelInfoLayer();
    // Only closing drops the chosen items. The play path removes the panel without this call, so
    // the choice is still there when the next scene is created.
    game()->clearPurchasedItems();
}

void LevelLayer::onLevelInfoLayerDealloced() {
    // The strength panel may have taken the mask away meanwhile; a fade
    // queued on a detached mask would wait and remove it from its next panel.
    AnimatedMaskLayer* mask = game()->getAnimatedMaskLayer();
    if (mask->getParent() == this) mask->hide(true);
}

void LevelLayer::onReturnSelected(stage::MenuItem*) {
    GameGlobal::playSound(kClickSound);
    game()->getSceneManager()->replaceScene(WorldScene::create(world_, false, false));
}

}  // namespace zavro
