/*
 * Builds the scrolling row of world cards and drives two flows on it, the opening of padlocks and
 * the daily check-in. configButton turns a card into its locked or open form, and lockPanels_
 * records which worlds still show a lock. Star unlocks run from checkCanUnlockWorld through
 * adjustListView and unlockWorlds, purchases from unlockSpecificWorld through onBuyItemSucceed;
 * both meet in playUnlockAnimation and onUnlockAnimationFinished. The check-in handlers only
 * record an outcome in checkinState_, which update then turns into changes on the screen.
 */
#include "screens/world/WorldLayer.h"

#include <cstdio>
#include <string>

#include "app/GameGlobal.h"
#include "app/GameManager.h"
#include "app/SceneManager.h"
#include "engine/actions/InstantActions.h"
#include "engine/director/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/ui/text/LabelAtlas.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Layout.h"
#include "engine/ui/widgets/LayoutAction.h"
#include "engine/ui/widgets/LayoutActionManager.h"
#include "engine/ui/widgets/ListView.h"
#include "engine/ui/widgets/TouchGroup.h"
#include "engine/ui/widgets/WidgetReader.h"
#include "progress/GameLevelManager.h"
#include "screens/level/LevelScene.h"
#include "services/AccountManager.h"
#include "services/CheckinData.h"
#include "services/NotificationNames.h"
#include "shop/CheckinLayer.h"
#include "shop/PopupShopLayer.h"
#include "widgets/FuzzyProgressLayer.h"
#include "widgets/MessageBoxLayer.h"

namespace zavro {

namespace {

constexpr float kListHeight = 540;
constexpr stage::Vec2 kListPosition{0, 268.8f};
constexpr const char* kStarFont = "GameImages/font/16x23.png";
constexpr int kStarFontWidth = 16;
constexpr int kStarFontHeight = 23;
// The character of the strip's first cell. In ASCII '/' comes right before '0', so "12/60" picks
// the cells 2, 3, 0, 7 and 1.
constexpr char kStarFontFirst = '/';
constexpr const char* kClickSound = "GameSound/ui_dianji.mp3";
constexpr const char* kCloseSound = "GameSound/ui_close.mp3";
constexpr const char* kUnlockActionName = "Animation0";
// Offsets from the centre of the widget they sit on.
constexpr stage::Vec2 kLockPanelOffset{-78, -300};
constexpr stage::Vec2 kNeededStarsOffset{-3, -48};
constexpr float kStarCounterDrop = 0.38f;
constexpr int kLockPanelZOrder = 1;
constexpr int kStarCounterZOrder = 0;
constexpr float kAdjustDelay = 1.0f;
// As long as kScrollTime, so the padlocks start when the scroll to them ends: scroll at 1 s after
// opening, padlocks at 2 s.
constexpr float kUnlockDelay = 1.0f;
constexpr float kScrollTime = 1.0f;
// Above the list: the shop, the message box and the check-in panel.
constexpr int kOverlayZOrder = 10;

// The format must hold exactly one %d. Text beyond 95 characters would be cut; the longest path
// here, a lock panel's, has 48 with a one-digit world.
std::string numbered(const char* format, int n) {
    char text[96];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

}  // namespace

std::string WorldLayer::worldCard(int world) { return numbered("GameImages/level_ui/world_%d.png", world); }
std::string WorldLayer::worldCardSelected(int world) {
    return numbered("GameImages/level_ui/world_%d_selected.png", world);
}
std::string WorldLayer::lockPanelFile(int world) {
    return numbered("panelkit/UnlockWorldAnimation/NewUijiesuo_%d.json", world);
}

namespace {

// The bare file name, by which the action manager is asked for the animation; the layout itself is
// loaded by the full path of lockPanelFile.
std::string lockActionFile(int world) { return numbered("NewUijiesuo_%d.json", world); }

std::string fraction(int have, int of) { return std::to_string(have) + "/" + std::to_string(of); }

stage::LabelAtlas* starLabel(int have, int of) {
    return stage::LabelAtlas::create(fraction(have, of), kStarFont, kStarFontWidth, kStarFontHeight, kStarFontFirst);
}

// A point given from a widget's centre, in the widget's own space.
stage::Vec2 fromCentre(const stage::Node* widget, const stage::Vec2& offset) {
    // In a widget of 200 by 100 the offset {-3, -48} gives the point {97, 2}.
    const stage::Size& size = widget->getContentSize();
    return {size.width / 2 + offset.x, size.height / 2 + offset.y};
}

// A list item of the widget's size holding it in the middle.
stage::ui::Layout* centred(stage::ui::Widget* widget) {
    auto* item = stage::ui::Layout::create();
    // The size is copied once, so the widget must have its textures loaded before it comes here.
    item->setContentSize(widget->getContentSize());
    widget->setPosition(fromCentre(item, {0, 0}));
    item->addChild(widget);
    return item;
}

stage::ui::Layout* emptyItem() {
    auto* item = stage::ui::Layout::create();
    item->setContentSize({0, 0});
    return item;
}

GameLevelManager* levels() { return GameManager::sharedManager()->getGameLevelManager(); }

}  // namespace

WorldLayer::WorldLayer() = default;

WorldLayer::~WorldLayer() {
    // The padlocks play on the director's scheduler: none may call back.
    for (auto& [world, action] : unlockActions_) {
        if (action) action->stop();
    }
    removeAllChildren();
}

WorldLayer* WorldLayer::create(int world, bool checkIn, bool secondFlag) {
    return stage::createAutoreleased<WorldLayer>(world, checkIn, secondFlag);
}

bool WorldLayer::init(int world, bool checkIn, bool secondFlag) {
    // Alpha 0 keeps the layer see-through, so the cover behind the list stays visible.
    if (!ColorLayer::init(stage::Color4B{0, 0, 0, 0})) return false;
    // Music that already plays goes on instead of starting over.
    if (GameGlobal::musicUrl != kWorldMusic) GameGlobal::playMusic(kWorldMusic, true);
    world_ = world;
    checkInFlag_ = checkIn;
    secondFlag_ = secondFlag;
    buildList();
    checkCanUnlockWorld();
    scheduleUpdate();
    return true;
}

void WorldLayer::buildList() {
    uiGroup_ = stage::ui::TouchGroup::create();
    addChild(uiGroup_);
    listView_ = stage::ui::ListView::create();
    listView_->setDirection(stage::ui::ScrollDirection::Horizontal);
    listView_->setTouchEnabled(true);
    listView_->setBounceEnabled(true);
    listView_->setContentSize({stage::Director::getInstance().getWinSize().width, kListHeight});
    listView_->setPosition(kListPosition + GameGlobal::zeroPoint);
    uiGroup_->addWidget(listView_);

    // An item without width at either end makes the items margin apply before the first card and
    // after the last one too.
    listView_->pushBackCustomItem(emptyItem());
    for (int w = 1; w <= kWorldCount; ++w) {
        listView_->pushBackCustomItem(centred(configButton(w, levels()->isWorldUnlocked(w))));
    }
    listView_->pushBackCustomItem(centred(stage::ui::Button::create(kTeaserCard, kTeaserCard)));
    listView_->pushBackCustomItem(emptyItem());
    listView_->setItemsMargin(kItemsMargin);
}

stage::ui::Button* WorldLayer::getWorldButton(int world) const {
    auto it = worldButtons_.find(world);
    return it == worldButtons_.end() ? nullptr : it->second;
}

stage::ui::Widget* WorldLayer::getLockPanel(int world) const {
    auto it = lockPanels_.find(world);
    return it == lockPanels_.end() ? nullptr : it->second;
}

// Makes the world's button on the first call and reworks the same one later, so the list item
// holding it stays valid. Both the lock panel and its lockPanels_ entry are dropped first and come
// back only for a locked world.
stage::ui::Button* WorldLayer::configButton(int world, bool unlocked) {
    stage::ui::Button* button = getWorldButton(world);
    if (!button) {
        button = stage::ui::Button::create();
        worldButtons_[world] = button;
    }
    if (stage::Node* panel = button->getChildByTag(kLockPanelTag)) button->removeChild(panel);
    lockPanels_.erase(world);

    using Type = stage::ui::TouchEventType;
    if (unlocked) {
        button->loadTextures(worldCard(world), worldCardSelected(world), "");
        button->addTouchEventListener(
            [this](stage::ui::Widget* sender, Type type) { onEnterWorldSelected(sender, type); });
    } else {
        const auto onUnlock = [this](stage::ui::Widget* sender, Type type) { onUnlockWorldSelected(sender, type); };
        // A locked card has the same picture for both states, so pressing it shows no highlight.
        button->loadTextures(worldCard(world), worldCard(world), "");
        button->addTouchEventListener(onUnlock);
        // Without a layout the card gets no lockPanels_ entry, and unlockSpecificWorld then
        // ignores touches on it.
        if (stage::ui::Widget* panel = stage::ui::WidgetReader::widgetFromFile(lockPanelFile(world))) {
            panel->setPosition(fromCentre(button, kLockPanelOffset));
            panel->setTouchEnabled(true);
            // The panel takes touches of its own, so it needs the same handler as the card beneath
            // it.
            panel->addTouchEventListener(onUnlock);
            button->addChild(panel, kLockPanelZOrder, kLockPanelTag);
            if (stage::ui::Widget* plaque = panel->findWidget("Image_1")) {
                // The stars of all worlds together against the world's price, unlike the counter
                // below, which counts this world's stars out of 60.
                auto* needed =
                    starLabel(GameManager::sharedManager()->getAllStars(), GameManager::getUnlockNeededStar(world));
                needed->setAnchorPoint({0.5f, 0.5f});
                needed->setPosition(fromCentre(plaque, kNeededStarsOffset));
                plaque->addChild(needed);
            }
            lockPanels_[world] = panel;
        }
    }
    button->setTouchEnabled(true);
    button->setBright(true);
    button->setSelected(false);
    // The tag carries the world number to the touch handlers.
    button->setTag(world);
    // The counter is made once and survives the change from locked to open.
    if (!button->getChildByTag(kStarCounterTag)) {
        auto* counter = starLabel(GameManager::sharedManager()->getAllStarsWithWorld(world), kStarsPerWorld);
        const float height = button->getContentSize().height;
        // On a card 500 high the counter sits 190 below the centre.
        counter->setPosition(fromCentre(button, {0, -kStarCounterDrop * height}));
        button->addChild(counter, kStarCounterZOrder, kStarCounterTag);
    }
    return button;
}

void WorldLayer::onEnterWorldSelected(stage::ui::Widget* sender, stage::ui::TouchEventType event) {
    if (event != stage::ui::TouchEventType::Ended) return;
    GameGlobal::playSound(kClickSound);
    GameManager::sharedManager()->getSceneManager()->replaceScene(LevelScene::create(sender->getTag()));
}

void WorldLayer::onUnlockWorldSelected(stage::ui::Widget* sender, stage::ui::TouchEventType event) {
    if (event != stage::ui::TouchEventType::Ended) return;
    GameGlobal::playSound(kClickSound);
    // A touch on the panel brings the panel's own tag, 1000, so the world is read from the button
    // holding it; a touch on the card brings the world directly.
    const bool onPanel = sender->getTag() == kLockPanelTag && sender->getParent();
    unlockSpecificWorld(onPanel ? sender->getParent()->getTag() : sender->getTag());
}

void WorldLayer::checkCanUnlockWorld() {
    worldsToUnlock_.clear();
    const int stars = GameManager::sharedManager()->getAllStars();
    // World 1 is left out: it is never opened by stars.
    for (int w = 2; w <= kWorldCount; ++w) {
        if (!levels()->isWorldUnlocked(w) && stars >= GameManager::getUnlockNeededStar(w)) worldsToUnlock_.insert(w);
    }
    // The first two worlds are in sight without scrolling.
    if (worldsToUnlock_.empty() && (world_ == 1 || world_ == 2)) return;
    // With a world ready to open this runs even from world 1 or 2, because adjustListView also
    // starts the padlocks.
    scheduleOnce(&WorldLayer::adjustListView, kAdjustDelay);
}

void WorldLayer::adjustListView(float) {
    if (worldsToUnlock_.empty()) {
        scrollListView(world_);
        return;
    }
    // The set is sorted, so its first entry is the lowest world.
    scrollListView(*worldsToUnlock_.begin());
    scheduleOnce(&WorldLayer::unlockWorlds, kUnlockDelay);
}

void WorldLayer::scrollListView(int world) {
    if (world < 3) return;
    // World 3 gives about 33 percent, world 4 about 67 and world 5 the full 100.
    listView_->scrollToPercentHorizontal(static_cast<float>(world - 2) * 100.0f / 3.0f, kScrollTime, false);
}

void WorldLayer::unlockWorlds(float) {
    if (worldsToUnlock_.empty() || unlocking_) return;
    // While this is set, unlockSpecificWorld turns touches away; onUnlockAnimationFinished clears
    // it.
    unlocking_ = true;
    for (int w : worldsToUnlock_) playUnlockAnimation(w);
}

// Needs a lock panel on the card; without one nothing plays and nothing is unlocked from here.
void WorldLayer::playUnlockAnimation(int world) {
    if (!getLockPanel(world)) return;
    GameGlobal::playSound(kUnlockSound);
    unlockCallbacks_[world] = stage::CallFunc::create([this] { onUnlockAnimationFinished(); });
    // An animation still held for this world is stopped before its entry is replaced.
    if (auto it = unlockActions_.find(world); it != unlockActions_.end() && it->second) it->second->stop();
    // The end runs the world's call-back only while it is held: leaving the
    // scene lets go of them all.
    unlockActions_[world] = stage::ui::LayoutActionManager::getInstance().playAction(
        lockActionFile(world), kUnlockActionName, false, [this, world] {
            // Looked up by world when the animation ends, not captured, so clearing the map is
            // enough to cut the link. update(1) runs the call-back at once, without an action
            // manager.
            if (auto it = unlockCallbacks_.find(world); it != unlockCallbacks_.end()) it->second->update(1);
        });
}

void WorldLayer::onUnlockAnimationFinished() {
    // The first padlock to open completes every world opening with it.
    const auto actions = std::move(unlockActions_);
    // A moved-from map may hold anything, so it is emptied explicitly. The local map keeps the
    // actions alive through both loops.
    unlockActions_.clear();
    for (const auto& [world, action] : actions) {
        // Stopped so that the slower padlocks do not go on playing on panels removed below.
        if (action) action->stop();
        if (stage::ui::Widget* panel = getLockPanel(world)) {
            panel->removeFromParent();
            lockPanels_.erase(world);
        }
        configButton(world, true);
    }
    // A bought world is stored already.
    for (const auto& [world, action] : actions) {
        if (!levels()->isWorldUnlocked(world)) levels()->unlockWorld(world);
    }
    unlocking_ = false;
}

// With worlds 1 and 2 open, touching world 3 opens the shop, while 4 and 5 get the message box.
// Worlds must thus be bought in order.
void WorldLayer::unlockSpecificWorld(int world) {
    if (unlocking_ || world > kWorldCount || !getLockPanel(world)) return;
    if (world == getMinLockedWorld()) {
        if (PopupShopLayer* shop = PopupShopLayer::create(kUnlockWorldItemId)) {
            shop->setListener(this);
            addChild(shop, kOverlayZOrder);
        }
        return;
    }
    auto* box = MessageBoxLayer::create(GameGlobal::getText("buy_unlock_too_far_message"),
                                        GameGlobal::getText("buy_unlock_too_far_title"), nullptr);
    if (box) addChild(box, kOverlayZOrder);
}

// The map is sorted by world, so the first key is the smallest. It goes by the panels shown, not
// by the store: a bought world counts as locked until its padlock has opened.
int WorldLayer::getMinLockedWorld() const { return lockPanels_.empty() ? -1 : lockPanels_.begin()->first; }

void WorldLayer::onBuyItemSucceed(int itemId) {
    if (itemId != kUnlockWorldItemId || unlocking_) return;
    // The gems are gone with the purchase, so the world is stored as open
    // with it; the padlock only shows what is done, and a game closed
    // before it opens keeps what was paid for.
    const int world = getMinLockedWorld();
    if (world < 1) return;
    levels()->unlockWorld(world);
    playUnlockAnimation(world);
}

void WorldLayer::checkIn() {
    dismissProgressLayer();
    progressLayer_ = FuzzyProgressLayer::create();
    progressLayer_->show(this, {0, 0}, 0);
    // Set before the request, so an outcome reported during the call is not overwritten. A refused
    // request counts as failed and takes the same way through update.
    checkinState_ = kCheckinSent;
    if (!AccountManager::sharedInstance()->checkIn()) checkinState_ = kCheckinFailed;
}

void WorldLayer::dismissProgressLayer() {
    if (!progressLayer_) return;
    progressLayer_->hide();
    progressLayer_ = nullptr;
}

void WorldLayer::handleSigninSucceedNotification(stage::Ref*) { checkinState_ = kCheckinSucceeded; }

void WorldLayer::handleSigninFailedNotification(stage::Ref*) { checkinState_ = kCheckinFailed; }

// Waits each frame for an outcome, then takes the progress mask away and stops itself. A failure
// only removes the mask.
void WorldLayer::update(float) {
    if (checkinState_ != kCheckinSucceeded && checkinState_ != kCheckinFailed) return;
    dismissProgressLayer();
    const CheckinData* data = AccountManager::sharedInstance()->getCheckinData();
    // The notification alone is not enough: the panel also needs check-in data that reports
    // success.
    if (checkinState_ == kCheckinSucceeded && data && data->getSuccess()) {
        checkinLayer_ = CheckinLayer::create(data->getSuccess());
        if (checkinLayer_) {
            checkinLayer_->registerListener(this);
            addChild(checkinLayer_, kOverlayZOrder);
        }
    }
    checkinState_ = kCheckinIdle;
    unscheduleUpdate();
}

void WorldLayer::onCheckinLayerClosed() {
    GameGlobal::playSound(kCloseSound);
    if (!checkinLayer_) return;
    checkinLayer_->removeFromParent();
    // Cleared with the child, so a second close finds nothing to remove.
    checkinLayer_ = nullptr;
}

void WorldLayer::onEnter() {
    // Before the children enter, so that the list's own widgets answer first.
    stage::Director::getInstance().getTouchDispatcher().addTargetedHandler(this, 0, true);
    ColorLayer::onEnter();
    if (!checkInFlag_) return;
    // The observers are in place before checkIn sends the request, so no outcome can be missed.
    auto& center = stage::NotificationCenter::getInstance();
    center.addObserver(this, &WorldLayer::handleSigninSucceedNotification, kSignInSucceedNotification);
    center.addObserver(this, &WorldLayer::handleSigninFailedNotification, kSignInHttpFailedNotification);
    checkIn();
}

void WorldLayer::onExit() {
    stage::Director::getInstance().getTouchDispatcher().removeHandler(this);
    // From here on a padlock that ends finds no call-back and leaves cards and store alone.
    releaseUnlockCallbacks();
    stage::NotificationCenter::getInstance().removeAllObservers(this);
    unscheduleUpdate();
    ColorLayer::onExit();
}

void WorldLayer::releaseUnlockCallbacks() { unlockCallbacks_.clear(); }

// Touches outside the list are not claimed and remain for other handlers.
bool WorldLayer::onTouchBegan(stage::Touch& touch) { return listView_ && listView_->hitTest(touch.getLocation()); }

}  // namespace zavro
