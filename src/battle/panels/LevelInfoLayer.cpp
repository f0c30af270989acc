/*
 * Shows a level before it is played and turns the play button into either a plain start or a start
 * that first spends the chosen items. init fills the layout from the level's record and stored
 * result, then the entrance runs, and its end unlocks the play button. Slots report choices here
 * and open the shop when empty; a purchase comes back as a choice. Chosen items go to useItem, and
 * the play is reported once onUseItemSucceed arrives. On the tutorial level the play button also
 * waits for a chosen item, with the shared hint arrow showing the next step.
 */
#include "battle/panels/LevelInfoLayer.h"

#include <array>

#include "app/GameGlobal.h"
#include "app/GameManager.h"
#include "app/ResourceManager.h"
#include "battle/panels/LevelNumberLabel.h"
#include "battle/panels/PasterPicture.h"
#include "battle/tutorial/HintArrow.h"
#include "data/GameLevelData.h"
#include "engine/director/Director.h"
#include "engine/ui/text/LabelAtlas.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ImageView.h"
#include "engine/ui/widgets/LayoutActionManager.h"
#include "engine/ui/widgets/TouchGroup.h"
#include "engine/ui/widgets/UIHelper.h"
#include "engine/ui/widgets/WidgetReader.h"
#include "progress/GameLevelManager.h"
#include "progress/UserDefaultsDataManager.h"
#include "services/StatisticsManager.h"
#include "shop/PopupShopLayer.h"
#include "widgets/FuzzyProgressLayer.h"
#include "widgets/MessageBoxLayer.h"

namespace zavro {

namespace {

using stage::ui::UIHelper::seekWidget;

constexpr const char* kExitButton = "Button_16";
constexpr const char* kPlayButton = "Button_11";
constexpr const char* kKindButton = "Button_10";
// In the order the stars are won, not in the order of the name suffixes: a result of 1 leaves
// Image_14 lit and greys Image_14_1, then Image_14_0.
constexpr std::array<const char*, 3> kStarImages = {"Image_14", "Image_14_1", "Image_14_0"};
// Paired by index with kSlotImages: button "2" belongs to "Image_5_0". Both lists must keep the
// same order.
constexpr std::array<const char*, LevelInfoLayer::kItemSlots> kSlotButtons = {"1", "2", "3"};
constexpr std::array<const char*, LevelInfoLayer::kItemSlots> kSlotImages = {"Image_5", "Image_5_0", "Image_5_1"};
constexpr stage::Vec2 kTargetPosition{340, 485};
// On the card, so it comes in with it.
constexpr const char* kCardName = "Panel_card";
constexpr stage::Vec2 kLevelNumberPosition{322, 721};
constexpr int kLevelNumberZ = 1;
// Added in world space, before the point is converted into the panel's own space.
constexpr stage::Vec2 kArrowOffset{40, 40};
constexpr int kTutorialWorld = 1;
constexpr int kTutorialLevel = 6;
// The failure code that selects the message about lacking items; other codes get the general one.
constexpr int kLackOfItemCode = 10001;

// The result is used as an array index and a loop start, so it is forced into 0 to 3: -1 becomes 0
// and 5 becomes 3.
int clampStars(int stars) { return stars < 0 ? 0 : stars > 3 ? 3 : stars; }

}  // namespace

LevelInfoLayer* LevelInfoLayer::create(int world, int level) {
    return stage::createAutoreleased<LevelInfoLayer>(world, level);
}

LevelInfoLayer::~LevelInfoLayer() {
    // Told first, while the panel's slots and children still exist.
    if (listener_) listener_->onLevelInfoLayerDealloced();
    stopEntrance();
    // The slots first: they still reach into the layout they drive.
    itemButtons_.clear();
    removeAllChildren();
}

// The score to beat next: the threshold one medal above the stored result, or the player's own
// best once all three stars are won. With thresholds 1000, 2000 and 3000, a stored single star
// gives 2000, and three stars with a best of 3500 give 3500. Below three stars, a level without a
// record gives 0.
int LevelInfoLayer::getTargetScore(int world, int level) {
    GameManager* game = GameManager::sharedManager();
    const GameLevelData* data = game->getGameLevelManager()->getLevelData(world, level);
    switch (clampStars(game->getStar(world, level))) {
        case 3: return game->getScore(world, level);
        case 2: return data ? data->getGoldScore() : 0;
        case 1: return data ? data->getSilverScore() : 0;
        default: return data ? data->getBronzeScore() : 0;
    }
}

bool LevelInfoLayer::init(int world, int level) {
    if (!BaseUseItemLayer::init()) return false;
    levelData_ = GameManager::sharedManager()->getGameLevelManager()->getLevelData(world, level);
    // The other methods use levelData_ without a check, so a level without a record must fail
    // here.
    if (!levelData_) return false;
    world_ = world;
    level_ = level;

    // First, because the steps after it look their widgets up in the loaded tree.
    loadLayout();
    showLevelNumber();
    showLevelKind();
    showTargetScore();
    showStars();
    showPaster();
    makeItemButtons();
    firstPlayTutorial_ = world == kTutorialWorld && level == kTutorialLevel &&
                         GameManager::sharedManager()->getUserDefaultsDataManager()->isFirstPlayTutorial();
    // Does nothing outside the tutorial. In it, this starts the guided use: the arrow points at
    // the first slot and the play button is off. It needs the slots made and firstPlayTutorial_
    // set before it.
    onItemSelected(false);
    return true;
}

void LevelInfoLayer::loadLayout() {
    uiGroup_ = stage::ui::TouchGroup::create();
    uiGroup_->setPosition(GameGlobal::zeroPoint);
    addChild(uiGroup_);
    layout_ = stage::ui::WidgetReader::widgetFromFile(kLayoutFile);
    if (layout_) uiGroup_->addWidget(layout_);
    // Started after the layout is loaded, so that it plays on this panel's tree. Its end is what
    // enables the play button.
    entranceAction_ = stage::ui::LayoutActionManager::getInstance().playAction(kLayoutFile, "Animation0", false,
                                                                                [this] { onAnimationFinished(); });

    auto handler = [this](stage::ui::Widget* sender, stage::ui::TouchEventType type) { onButtonTouch(sender, type); };
    if (auto* exit = seekWidget<stage::ui::Button>(layout_, kExitButton)) {
        exit->addTouchEventListener(handler);
        exit->setBackKey(true);
        exit->setBright(true);
        exit->setSelected(false);
    }
    playButton_ = seekWidget<stage::ui::Button>(layout_, kPlayButton);
    if (playButton_) {
        playButton_->addTouchEventListener(handler);
        playButton_->setBright(true);
        playButton_->setSelected(false);
        // Separate from the touch flag that setEnablePlayButton switches for the tutorial;
        // onAnimationFinished lifts this one.
        playButton_->setEnabled(false);  // until the panel has come in
    }
}

void LevelInfoLayer::showLevelNumber() {
    stage::ui::Widget* card = stage::ui::UIHelper::seekWidgetByName(layout_, kCardName);
    if (!card) return;
    // Beside the word STAGE of the card's title, growing to the right.
    levelNumberLabel_ = createLevelNumberLabel(world_, level_, LevelNumberFont::Big);
    levelNumberLabel_->setAnchorPoint({0, 0.5f});
    levelNumberLabel_->setPosition(kLevelNumberPosition);
    card->addChild(levelNumberLabel_, kLevelNumberZ);
}

void LevelInfoLayer::showLevelKind() {
    auto* kind = seekWidget<stage::ui::Button>(layout_, kKindButton);
    if (!kind) return;
    const char* picture = levelData_->getLevelType() == LevelTypeTime ? kTimeIcon : kNormalIcon;
    // One picture for all three button states, so the icon looks the same when pressed.
    kind->loadTextures(picture, picture, picture);
}

void LevelInfoLayer::showTargetScore() {
    const std::string score = std::to_string(getTargetScore(world_, level_));
    targetLabel_ = stage::LabelAtlas::create(score, "GameImages/font/16x23.png", 16, 23, '/');
    targetLabel_->setPosition(kTargetPosition);
    uiGroup_->addChild(targetLabel_);
}

void LevelInfoLayer::showStars() {
    const int stars = clampStars(GameManager::sharedManager()->getStar(world_, level_));
    // The stars are lit from the first; the ones past the result turn grey.
    for (int i = stars; i < 3; ++i) {
        if (auto* star = seekWidget<stage::ui::ImageView>(layout_, kStarImages[static_cast<std::size_t>(i)])) {
            star->loadTexture(kGrayStar);
        }
    }
    if (auto* crown = seekWidget<stage::ui::ImageView>(layout_, "xing2.0")) {
        // The clamped result is the index, so kCrownPictures needs an entry for each value from 0
        // to 3.
        crown->loadTexture(kCrownPictures[static_cast<std::size_t>(stars)]);
    }
}

void LevelInfoLayer::showPaster() {
    pasterImage_ = seekWidget<stage::ui::ImageView>(layout_, "Image_13");
    // The sticker is owned at three stars and not before; at two stars the locked picture is shown
    // and the two extra images are hidden.
    const bool owned = clampStars(GameManager::sharedManager()->getStar(world_, level_)) == 3;
    if (pasterImage_) pasterImage_->loadTexture(owned ? pasterPictureOf(world_, level_) : kLockedPasterPicture);
    if (owned) return;
    for (const char* name : {"Image_19", "Image_20"}) {
        if (stage::ui::Widget* image = stage::ui::UIHelper::seekWidgetByName(layout_, name)) image->setVisible(false);
    }
}

// Makes all three slots whatever the level offers. With one offered item, slot 0 gets it and slots
// 1 and 2 are disabled with id 0; a fourth item would have no slot.
void LevelInfoLayer::makeItemButtons() {
    const std::vector<int>& offered = levelData_->getAssistItems();
    for (std::size_t i = 0; i < kSlotButtons.size(); ++i) {
        auto* button = seekWidget<stage::ui::Button>(layout_, kSlotButtons[i]);
        auto* icon = seekWidget<stage::ui::ImageView>(layout_, kSlotImages[i]);
        const bool enabled = i < offered.size();
        auto* wrapper = new ItemButtonWrapper(button, icon, enabled, enabled ? offered[i] : 0);
        wrapper->registerItemButtonListener(this);
        itemButtons_.emplace_back(wrapper);
        // Gives up the reference from new, leaving the list as the owner; clearing the list then
        // destroys the slots.
        wrapper->release();
    }
}

// An index outside the list gives null, so callers can ask for a slot without knowing how many
// there are.
ItemButtonWrapper* LevelInfoLayer::getItemButton(int index) const {
    if (index < 0 || index >= static_cast<int>(itemButtons_.size())) return nullptr;
    return itemButtons_[static_cast<std::size_t>(index)].get();
}

// The action belongs to the layout file, not to the panel: after another panel loads the same file
// it plays on that panel's tree and must not be stopped from here.
bool LevelInfoLayer::ownsEntrance() const { return entranceAction_ && entranceAction_->getRoot() == layout_; }

void LevelInfoLayer::stopEntrance() {
    if (ownsEntrance() && entranceAction_->isPlaying()) entranceAction_->stop();
}

// The end of the entrance. The play button is enabled before the listener hears of it, so a
// listener that reacts at once finds the panel ready.
void LevelInfoLayer::onAnimationFinished() {
    stopEntrance();
    if (pasterImage_) pasterImage_->setScale(1.0f);
    if (playButton_) playButton_->setEnabled(true);
    // The arrow was placed while the panel was still growing in.
    if (firstPlayTutorial_) onItemSelected(anyItemChosen());
    if (listener_) listener_->onLevelInfoLayerAnimationFinished(levelData_->getWorldId(), levelData_->getLevelId());
}

// Skips disabled slots, as onPlaySelected does when it gathers the items.
bool LevelInfoLayer::anyItemChosen() const {
    for (const auto& slot : itemButtons_) {
        if (slot->isEnable() && slot->getButtonState() == kItemButtonStateSelected) return true;
    }
    return false;
}

void LevelInfoLayer::onButtonTouch(stage::ui::Widget* sender, stage::ui::TouchEventType type) {
    if (type != stage::ui::TouchEventType::Ended) return;
    // The touch group calling is our child, and the listener may remove us:
    // the panel goes at the end of the frame, not under its feet.
    retain();
    autorelease();
    // The second test reads the sender after onPlaySelected may have removed the panel; the retain
    // above keeps the button alive for it.
    if (sender->getName() == kPlayButton) onPlaySelected();
    if (sender->getName() == kExitButton) onExitSelected();
}

// Checks in order of cost: an unplayable level stops before the tutorial is marked as done and
// before an item is spent. Then either the items are used and the answer is awaited, or the play
// is reported at once.
void LevelInfoLayer::onPlaySelected() {
    GameManager* game = GameManager::sharedManager();
    // A level whose play could never end is not started, and costs nothing.
    const GameLevelData* record = game->getGameLevelManager()->getLevelData(world_, level_);
    if (!record || !ResourceManager::hasPlayableLayout(*record)) {
        MessageBoxLayer* box = MessageBoxLayer::create(GameGlobal::getText("level_unplayable_message"),
                                                       GameGlobal::getText("level_unplayable_title"), nullptr);
        box->setConfirmOnly();
        addChild(box);
        return;
    }
    // Written when play is pressed, without waiting for the items to be accepted.
    if (firstPlayTutorial_) game->getUserDefaultsDataManager()->setFirstPlayTutorialTag();
    ItemMap chosen;
    for (const auto& slot : itemButtons_) {
        // One of each item: the map is keyed by id, so two slots with the same item would still
        // use one.
        if (slot->isEnable() && slot->getButtonState() == kItemButtonStateSelected) chosen[slot->getItemId()] = 1;
    }
    // With no strength left the chosen items are not spent; the press is reported and the listener
    // decides what follows.
    if (!chosen.empty() && game->getStrength() > 0) {
        // Shown before the request, so that an answer arriving at once finds the layer to dismiss.
        showProgressLayer();
        useItem(chosen);
        return;
    }
    StatisticsManager::sharedManager()->onBegin(world_, level_);
    reportPlay();
}

void LevelInfoLayer::reportPlay() {
    if (listener_) {
        listener_->onLevelInfoLayerSelectedPlayButton(world_, level_);
    } else {
        removeFromParent();
    }
}

void LevelInfoLayer::onExitSelected() {
    if (listener_) {
        listener_->onLevelInfoLayerClosed();
    } else {
        removeFromParent();
    }
}

// The items are recorded and the retry count is reset before the play is reported, because the
// listener may start the play inside that call. Each id is added once, matching the 1 that
// onPlaySelected stored for it.
void LevelInfoLayer::onUseItemSucceed(const ItemMap& items) {
    dismissProgressLayer();
    GameManager* game = GameManager::sharedManager();
    for (const auto& [id, count] : items) game->addPurchasedItem(static_cast<int>(id));
    game->resetRetryCount();
    // This is reached without onButtonTouch and its retain, so the panel needs its own hold while
    // the listener may remove it.
    stage::RefPtr<LevelInfoLayer> keep(this);
    reportPlay();
}

// The play is not reported and the choices stay as they were, so the player can press play again
// after the message.
void LevelInfoLayer::onUseItemFailed(int code, const std::string&) {
    dismissProgressLayer();
    const std::string message = GameGlobal::getText(code == kLackOfItemCode ? "use_item_failed_lack_message"
                                                                            : "use_item_failed_http_message");
    addChild(MessageBoxLayer::create(message, GameGlobal::getText("use_item_failed_title"), nullptr));
}

void LevelInfoLayer::onItemAmountChanged() {
    // Chosen slots whose stock is now 0 fall back to being offered; the others keep their choice.
    for (const auto& slot : itemButtons_) slot->refreshItemCount();
}

void LevelInfoLayer::onItemClickNeedBuy(int itemId) {
    PopupShopLayer* popup = PopupShopLayer::create(itemId);
    // Without a pop-up the tap has no effect.
    if (!popup) return;
    // Makes this panel the one that hears the purchase, in onBuyItemSucceed.
    popup->setListener(this);
    addChild(popup);
}

// Ticks the slots that hold the bought item. An item that is in no slot changes nothing here.
void LevelInfoLayer::onBuyItemSucceed(int itemId) {
    bool chosen = false;
    for (const auto& slot : itemButtons_) {
        if (!slot->isEnable() || slot->getItemId() != itemId) continue;
        slot->setState(kItemButtonStateSelected);
        chosen = true;
    }
    // A bought item is a chosen one, also for the guided first use.
    if (chosen) onItemSelected(true);
}

// Outside the tutorial it returns at once, so play stays open without any item. In the tutorial,
// choosing moves the arrow to the play button and opens it; dropping sends the arrow back to slot
// 0 and closes it.
void LevelInfoLayer::onItemSelected(bool selected) {
    if (!firstPlayTutorial_) return;
    if (selected) {
        showHintArrowOnPlayButton();
    } else {
        showHintArrowOnItem(0);
    }
    setEnablePlayButton(selected);
}

void LevelInfoLayer::setEnablePlayButton(bool enable) {
    if (!playButton_) return;
    if (enable) {
        playButton_->setPressedActionEnabled(true);
        playButton_->setTouchEnabled(true);
        playButton_->setBright(true);
        // Attached again because the other branch clears it; without this, play would stay dead
        // after an item was dropped and chosen once more.
        playButton_->addTouchEventListener(
            [this](stage::ui::Widget* sender, stage::ui::TouchEventType type) { onButtonTouch(sender, type); });
        playButton_->loadTextures(kPlayPicture, kPlayOffPicture, kPlayPicture);
    } else {
        playButton_->setPressedActionEnabled(false);
        playButton_->setTouchEnabled(false);
        playButton_->addTouchEventListener({});
        playButton_->loadTextures(kPlayOffPicture, kPlayOffPicture, kPlayOffPicture);
    }
}

void LevelInfoLayer::showArrowAt(stage::ui::Widget* target) {
    if (!target || !target->getParent()) return;
    // The target's position is in its parent's space, so it goes through the world to reach the
    // panel's. A target at (300, 200) in the world puts the arrow at (340, 240) there, before the
    // last conversion.
    const stage::Vec2 world = target->getParent()->convertToWorldSpace(target->getPosition()) + kArrowOffset;
    HintArrow::sharedInstance()->show(this, convertToNodeSpace(world));
    showsArrow_ = true;
}

void LevelInfoLayer::showHintArrowOnPlayButton() { showArrowAt(playButton_); }

void LevelInfoLayer::showHintArrowOnItem(int index) {
    // A slot that does not exist gets no arrow.
    if (ItemButtonWrapper* slot = getItemButton(index)) showArrowAt(slot->getButton());
}

void LevelInfoLayer::hideHintArrow() {
    if (!showsArrow_) return;
    showsArrow_ = false;
    HintArrow* arrow = HintArrow::sharedInstance();
    // The arrow is shared, and another owner may have moved it since; it is hidden only while it
    // is still this panel's child.
    if (arrow->getParent() == this) arrow->hide();
}

void LevelInfoLayer::showProgressLayer() {
    // Takes away an earlier layer first, so at most one is up and progressLayer_ points to it.
    dismissProgressLayer();
    progressLayer_ = FuzzyProgressLayer::create();
    progressLayer_->show(this, {0, 0}, 0);
}

void LevelInfoLayer::dismissProgressLayer() {
    if (!progressLayer_) return;
    progressLayer_->hide();
    // Cleared so that a second dismissal does nothing.
    progressLayer_ = nullptr;
}

void LevelInfoLayer::onEnter() {
    // Before the children enter, so that the touch group inside is asked first.
    stage::Director::getInstance().getTouchDispatcher().addTargetedHandler(this, 0, true);
    BaseUseItemLayer::onEnter();
}

// Undoes what reaches outside the panel: the dispatcher's pointer to it, the entrance action with
// its callback, and the shared arrow, which would otherwise stay attached to a panel that has
// left.
void LevelInfoLayer::onExit() {
    stage::Director::getInstance().getTouchDispatcher().removeHandler(this);
    stopEntrance();
    hideHintArrow();
    BaseUseItemLayer::onExit();
}

}  // namespace zavro
