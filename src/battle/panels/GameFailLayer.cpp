/*
 * Shows why a level was lost and offers to buy another try, restart or leave. init loads the
 * layout, wires its buttons and puts the reason on the card; presses then go to the listener or
 * start a purchase. A purchase first loads the shop if there is no data yet, and the replies come
 * back through the shop callbacks below. A progress layer covers the wait, and success raises the
 * retry count before the listener hears of it.
 */
#include "battle/panels/GameFailLayer.h"

#include <algorithm>
#include <cstdio>

#include "app/GameGlobal.h"
#include "app/GameManager.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Label.h"
#include "engine/ui/widgets/LabelAtlas.h"
#include "engine/ui/widgets/LayoutActionManager.h"
#include "engine/ui/widgets/TouchGroup.h"
#include "engine/ui/widgets/UIHelper.h"
#include "engine/ui/widgets/WidgetReader.h"
#include "services/AccountManager.h"
#include "services/NotificationNames.h"
#include "shop/ShopLayer.h"
#include "widgets/FuzzyProgressLayer.h"
#include "widgets/MessageBoxLayer.h"

namespace zavro {

namespace {

constexpr const char* kPurchaseButton = "Button_11";
constexpr const char* kExitButton = "Button_12";
constexpr const char* kRestartButton = "Button_10";
constexpr stage::Vec2 kFigurePosition{320, 320};
// The reason sits on the card, in the well above the figure, lettered like
// the card's own words: pale with a dark rim.
constexpr const char* kCard = "Panel_card";
constexpr stage::Vec2 kReasonPosition{300, 392};
constexpr float kReasonFontSize = 28;
constexpr stage::Color3B kReasonColor{255, 246, 214};
constexpr stage::Color4B kReasonOutline{28, 18, 51, 255};
constexpr int kReasonOutlineWidth = 3;

}  // namespace

GameFailLayer* GameFailLayer::create(int world, int level, GameFailReason reason) {
    return stage::createAutoreleased<GameFailLayer>(world, level, reason);
}

// Each reason maps to the key of a translated text. The empty string is reached only by a value
// outside the enumeration.
const char* GameFailLayer::reasonKey(GameFailReason reason) {
    switch (reason) {
        case GameFailReason::kOutOfBullets: return "game_fail_out_of_bullets";
        case GameFailReason::kOutOfTime: return "game_fail_out_of_time";
        case GameFailReason::kScoreBelowBronze: return "game_fail_score_below_bronze";
    }
    return "";
}

// The figure's file is registered here, before init creates the armature from it, and released in
// the destructor, so the two calls stay paired even if init fails.
GameFailLayer::GameFailLayer() { stage::ArmatureDataManager::getInstance().addArmatureFileInfo(kFigureFile); }

GameFailLayer::~GameFailLayer() {
    stopButtonsAction();
    stage::ArmatureDataManager::getInstance().removeArmatureFileInfo(kFigureFile);
    removeAllChildren();
}

// Each retry bought moves on to the next id until the last one, which then repeats. A retry count
// of 0 gives kFirstRebirthLuckyId itself.
int GameFailLayer::rebirthLuckyId() {
    return std::min(GameManager::sharedManager()->getRetryCount() + kFirstRebirthLuckyId, kLastRebirthLuckyId);
}

bool GameFailLayer::init(int, int, GameFailReason reason) {
    if (!BaseShopLayer::init()) return false;
    uiGroup_ = stage::ui::TouchGroup::create();
    uiGroup_->setPosition(GameGlobal::zeroPoint);
    addChild(uiGroup_);
    // popUI must come before showReason, which looks for the card in the layout loaded there.
    popUI();
    showReason(reason);

    figureArmature_ = stage::Armature::create("xiaorendong1");
    figureArmature_->getAnimation()->play("1");
    figureArmature_->setPosition(kFigurePosition + GameGlobal::zeroPoint);
    addChild(figureArmature_);
    return true;
}

void GameFailLayer::popUI() {
    layout_ = stage::ui::WidgetReader::widgetFromFile(kLayoutFile);
    if (layout_) uiGroup_->addWidget(layout_);
    buttonsAction_ = stage::ui::LayoutActionManager::getInstance().playAction(
        kLayoutFile, "1", false, [this] { onButtonsAnimationFinished(); });

    // One handler serves all three buttons; onButtonTouch tells them apart by widget name, so a
    // button renamed in the layout would stop responding.
    auto handler = [this](stage::ui::Widget* sender, stage::ui::TouchEventType type) { onButtonTouch(sender, type); };
    for (const char* name : {kPurchaseButton, kExitButton, kRestartButton}) {
        auto* button = stage::ui::UIHelper::seekWidget<stage::ui::Button>(layout_, name);
        if (!button) continue;
        button->addTouchEventListener(handler);
        button->setBright(true);
        button->setSelected(false);
    }
    priceLabel_ = stage::ui::UIHelper::seekWidget<stage::ui::LabelAtlas>(layout_, "AtlasLabel_10");
    showPrice();
}

void GameFailLayer::showPrice() {
    if (!priceLabel_) return;
    const int retries = GameManager::sharedManager()->getRetryCount();
    char price[4];
    // Shows the cost of the coming retry, not of the last one: with none bought yet it asks for
    // the cost of retry 1.
    std::snprintf(price, sizeof price, "%lld",
                  static_cast<long long>(AccountManager::sharedInstance()->getRetryCost(retries + 1)));
    priceLabel_->setString(price);
}

void GameFailLayer::showReason(GameFailReason reason) {
    // On the card, so that it comes in with the card's entrance.
    stage::ui::Widget* card = stage::ui::UIHelper::seekWidget<stage::ui::Widget>(layout_, kCard);
    // Without the card in the layout the panel still works, only without a reason.
    if (!card) return;
    reasonLabel_ = stage::ui::Label::create(GameGlobal::getText(reasonKey(reason)), kReasonFontSize);
    reasonLabel_->setAnchorPoint({0.5f, 0.5f});
    reasonLabel_->setPosition(kReasonPosition);
    reasonLabel_->setColor(kReasonColor);
    reasonLabel_->getTextLabel()->enableOutline(kReasonOutline, kReasonOutlineWidth);
    card->addChild(reasonLabel_, 1);
}

void GameFailLayer::stopButtonsAction() {
    // The file's action plays on the tree loaded last: another panel's, once
    // a second one has loaded the file.
    if (buttonsAction_ && buttonsAction_->getRoot() == layout_ && buttonsAction_->isPlaying()) buttonsAction_->stop();
}

void GameFailLayer::onButtonsAnimationFinished() { stopButtonsAction(); }

void GameFailLayer::onButtonTouch(stage::ui::Widget* sender, stage::ui::TouchEventType type) {
    if (type != stage::ui::TouchEventType::Ended) return;
    // The touch group calling is our child, and the listener may remove us:
    // the panel goes at the end of the frame, not under its feet.
    retain();
    autorelease();
    const std::string& name = sender->getName();
    if (name == kPurchaseButton) {
        onPurchaseSelected();
    } else if (name == kExitButton) {
        // Without a listener, leaving just removes the panel, while a restart press does nothing
        // because no one could carry it out.
        if (listener_) {
            listener_->onFailLayerLeaveSelected();
        } else {
            removeFromParent();
        }
    } else if (name == kRestartButton && listener_) {
        listener_->onFailLayerRestartSelected();
    }
}

// With no shop data the purchase is put off: loadShop is started, and onLoadingShopSucceed goes on
// to buyRebirth by itself, so the player need not press again.
void GameFailLayer::onPurchaseSelected() {
    if (!AccountManager::sharedInstance()->getShopData()) {
        loadShop();
        return;
    }
    showProgressLayer();
    buyRebirth();
}

void GameFailLayer::buyRebirth() { buyLucky(rebirthLuckyId()); }

void GameFailLayer::showProgressLayer() {
    // Removes an earlier progress layer first, so there is at most one and progressLayer_ always
    // points to it.
    dismissProgressLayer();
    progressLayer_ = FuzzyProgressLayer::create();
    progressLayer_->show(this, {0, 0}, 0);
}

void GameFailLayer::dismissProgressLayer() {
    if (!progressLayer_) return;
    progressLayer_->hide();
    progressLayer_ = nullptr;
}

void GameFailLayer::onLoadingShop() { showProgressLayer(); }

void GameFailLayer::onLoadingShopSucceed(const ShopData* shop) {
    if (shop) {
        // Without a catalogue the price shown was a guess; show what is charged.
        showPrice();
        // The progress layer shown by onLoadingShop stays up through the purchase; the buy
        // callbacks take it down.
        buyRebirth();
    } else {
        dismissProgressLayer();
    }
}

void GameFailLayer::onLoadingShopFailed(int, const std::string&) {
    dismissProgressLayer();
    showMessage("shop_load_failed_message", "shop_load_failed_title", nullptr);
}

void GameFailLayer::onBuyItemSucceed(int) {
    dismissProgressLayer();
    // Counted before the listener is told, so whatever it does next already sees the higher count,
    // and the next failure panel offers the following price and id.
    GameManager::sharedManager()->increaseRetryCount();
    // The listener may remove this panel; the reference keeps it alive until the method returns.
    stage::RefPtr<GameFailLayer> keep(this);
    if (listener_) {
        listener_->onFailLayerPurchaseSelected();
    } else {
        removeFromParent();
    }
}

void GameFailLayer::onBuyItemFailed(int code, const std::string&) {
    dismissProgressLayer();
    // Only a shortage of currency passes this panel as the box's listener, so that confirming it
    // opens the shop. Other positive codes give the general message, and zero or negative ones the
    // message for a failed connection.
    if (code == kBuyItemFailedCode) {
        showMessage("shop_failed_not_enoungh_stone", "shop_buy_item_failed_title", this);
    } else {
        showMessage(code > 0 ? "shop_failed_other_message" : "shop_failed_http_message", "shop_buy_item_failed_title",
                    nullptr);
    }
}

void GameFailLayer::showMessage(const std::string& messageKey, const std::string& titleKey,
                                MessageBoxListener* listener) {
    addChild(MessageBoxLayer::create(GameGlobal::getText(messageKey), GameGlobal::getText(titleKey), listener));
}

void GameFailLayer::onMessageBoxConfirmClick() {
    // The shop is added to the running scene, not to this panel, so it does not depend on the
    // panel staying.
    stage::Scene* scene = stage::Director::getInstance().getRunningScene();
    ShopLayer* shop = ShopLayer::create();
    if (scene && shop) scene->addChild(shop);
}

// Declining the shop leaves the failure panel as it was, with its buttons still in use.
void GameFailLayer::onMessageBoxCancelClick() {}

void GameFailLayer::onEnter() {
    // Before the children enter, so that the touch group inside is asked first.
    stage::Director::getInstance().getTouchDispatcher().addTargetedHandler(this, 0, true);
    BaseShopLayer::onEnter();
}

void GameFailLayer::onExit() {
    stage::Director::getInstance().getTouchDispatcher().removeHandler(this);
    // The action's finish callback points at this panel, so the action must not go on playing
    // after it leaves. The destructor stops it again, which does nothing if it is no longer
    // playing.
    stopButtonsAction();
    BaseShopLayer::onExit();
}

}  // namespace zavro
