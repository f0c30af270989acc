/*
 * Shows the player's strength state in one of two layouts, full or lacking, and sells a refill.
 * While on the scene the panel observes the strength counter, whose calls drive the countdown,
 * swap the layouts and show or hide the empty-strength widgets. The purchase button has two roles,
 * chosen by purchaseBuys_: it buys at zero strength and closes the panel when some is left. Buying
 * may first have to load the catalogue, after which the purchase goes on by itself.
 */
#include "shop/StrengthHintLayer.h"

#include <cstdio>

#include "app/GameGlobal.h"
#include "app/GameManager.h"
#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/ui/particles/ParticleSystem.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/LabelAtlas.h"
#include "engine/ui/widgets/LayoutActionManager.h"
#include "engine/ui/widgets/TouchGroup.h"
#include "engine/ui/widgets/UIHelper.h"
#include "engine/ui/widgets/WidgetReader.h"
#include "progress/UserStrength.h"
#include "services/AccountManager.h"
#include "services/NotificationNames.h"
#include "shop/ShopTexts.h"
#include "widgets/FuzzyProgressLayer.h"

namespace zavro {

namespace {

// Over a screen or another panel alike, what lies below is dimmed.
constexpr unsigned char kDimOpacity = 128;
// Matched by index to emptyNodes_, so there must be at least as many names here as slots there.
constexpr const char* kEmptyNodeNames[] = {"Image_4", "Image_6", "Image_10"};
constexpr float kCountdownY = 512;
constexpr float kParticleY = 700;
constexpr int kCountdownZOrder = 10;

UserStrength* strengthCounter() { return GameManager::sharedManager()->getUserStrength(); }

}  // namespace

StrengthHintLayer* StrengthHintLayer::create(bool flag) { return stage::createAutoreleased<StrengthHintLayer>(flag); }

bool StrengthHintLayer::init(bool) {
    if (!BaseShopLayer::init()) return false;
    addChild(stage::ColorLayer::create({0, 0, 0, kDimOpacity}));
    uiGroup_ = stage::ui::TouchGroup::create();
    uiGroup_->setPosition(GameGlobal::zeroPoint);
    addChild(uiGroup_);

    const int strength = GameManager::sharedManager()->getStrength();
    if (strength >= UserStrength::kMaxStrength) {
        showFullStrengthUI();
    } else {
        showLackedStrengthUI();
        // The lacking layout starts in its zero-strength form; with some strength left, that form
        // is switched off at once.
        if (strength > 0) hideStrengthEmptyNodes();
    }
    stage::ui::LayoutActionManager::getInstance().playAction("NewUitili_1.json", "Animation0");

    countdownLabel_ = stage::ui::LabelAtlas::create();
    countdownLabel_->setProperty("", kDigitFont16x23, 16, 23, '/');
    countdownLabel_->setPosition(stage::Director::getInstance().getWinSize().width / 2, kCountdownY);
    // Hung on the root widget rather than in the layout, so the label survives a change of layout,
    // and its z-order of 10 keeps it above the one loaded next.
    uiGroup_->getRootWidget()->addChild(countdownLabel_, kCountdownZOrder);
    return true;
}

// Swaps the layout and the particles behind the panel's other widgets. Callers must hook up the
// buttons again afterwards, since the handlers belonged to the old layout's widgets.
void StrengthHintLayer::loadLayout(const char* file, const char* particle, const char* texture) {
    if (layout_) uiGroup_->removeWidget(layout_);
    layout_ = stage::ui::WidgetReader::widgetFromFile(file);
    if (layout_) uiGroup_->addWidget(layout_);
    // Both layouts close with their corner button.
    if (auto* close = stage::ui::UIHelper::seekWidget<stage::ui::Button>(layout_, "Button_9")) close->setBackKey(true);
    // These pointed into the layout just removed. showLackedStrengthUI() finds them anew, while
    // the full layout leaves them null.
    purchaseButton_ = nullptr;
    emptyNodes_ = {};

    if (particle_) particle_->removeFromParent();
    particle_ = stage::ParticleSystem::create(particle);
    particle_->setTextureFile(texture);
    particle_->setPosition(stage::Director::getInstance().getWinSize().width / 2, kParticleY);
    addChild(particle_);
}

void StrengthHintLayer::showFullStrengthUI() {
    loadLayout(kFullLayoutFile, kFullParticle, kFullParticleTexture);
    full_ = true;
    emptyNodesShown_ = false;
    purchaseBuys_ = false;
    auto close = [this](stage::ui::Widget* sender, stage::ui::TouchEventType event) { onCloseTouch(sender, event); };
    // The full layout has nothing to sell, so both of its buttons close the panel.
    for (const char* name : {"Button_9", "Button_6"}) {
        if (stage::ui::Widget* button = stage::ui::UIHelper::seekWidgetByName(layout_, name)) {
            button->addTouchEventListener(close);
        }
    }
}

// Leaves the panel in its zero-strength form, with the empty widgets marked as shown and the
// button buying; with strength above zero, hideStrengthEmptyNodes() has to follow.
void StrengthHintLayer::showLackedStrengthUI() {
    loadLayout(kLackedLayoutFile, kLackedParticle, kLackedParticleTexture);
    full_ = false;
    emptyNodesShown_ = true;
    purchaseBuys_ = true;
    if (stage::ui::Widget* button = stage::ui::UIHelper::seekWidgetByName(layout_, "Button_9")) {
        button->addTouchEventListener(
            [this](stage::ui::Widget* sender, stage::ui::TouchEventType event) { onCloseTouch(sender, event); });
    }
    purchaseButton_ = stage::ui::UIHelper::seekWidget<stage::ui::Button>(layout_, "Button_8");
    if (purchaseButton_) {
        purchaseButton_->setSelected(false);
        purchaseButton_->addTouchEventListener(
            [this](stage::ui::Widget* sender, stage::ui::TouchEventType event) { onPurchaseTouch(sender, event); });
    }
    for (std::size_t i = 0; i < emptyNodes_.size(); ++i) {
        // A widget missing from the layout leaves a null slot, which the show and hide loops skip.
        emptyNodes_[i] = stage::ui::UIHelper::seekWidgetByName(layout_, kEmptyNodeNames[i]);
    }
}

void StrengthHintLayer::showStrengthEmptyNodes() {
    for (stage::ui::Widget* node : emptyNodes_) {
        if (!node) continue;
        node->setVisible(true);
        node->setEnabled(true);
    }
    emptyNodesShown_ = true;
    purchaseBuys_ = true;
    if (!purchaseButton_) return;
    purchaseButton_->loadTextures(kBuyPicture, kBuyPressedPicture, kBuyPicture);
}

// Turns the purchase button into an OK button: the flag makes its touch close the panel, and the
// pictures are changed to match. The flag is set before the button check, so it holds even without
// a button.
void StrengthHintLayer::hideStrengthEmptyNodes() {
    for (stage::ui::Widget* node : emptyNodes_) {
        if (!node) continue;
        node->setVisible(false);
        node->setEnabled(false);
    }
    emptyNodesShown_ = false;
    purchaseBuys_ = false;
    if (!purchaseButton_) return;
    // The message boxes' OK pill carries its word in its picture.
    purchaseButton_->loadTextures(kOkPicture, kOkPressedPicture, kOkPicture);
}

void StrengthHintLayer::onEnter() {
    // Before the children enter, so that the touch group inside is asked first.
    stage::Director::getInstance().getTouchDispatcher().addTargetedHandler(this, 0, true);
    BaseShopLayer::onEnter();
    if (UserStrength* counter = strengthCounter()) counter->registerObserver(this);
}

void StrengthHintLayer::onExit() {
    // The counter holds a pointer to this panel, so it must stop calling once the panel has left
    // the scene.
    if (UserStrength* counter = strengthCounter()) counter->unregisterObserver(this);
    stage::Director::getInstance().getTouchDispatcher().removeHandler(this);
    BaseShopLayer::onExit();
}

void StrengthHintLayer::onStartTimer() {
    // Blank until the first onUpdatingTime(), so no old time shows when the countdown starts
    // again.
    countdownLabel_->setString("");
    countdownLabel_->setVisible(true);
}

void StrengthHintLayer::onStopTimer() { countdownLabel_->setVisible(false); }

void StrengthHintLayer::onUpdatingTime(long, long secondsToNextPoint) {
    if (secondsToNextPoint < 0) {
        countdownLabel_->setString("");
        return;
    }
    char text[32];
    // 125 seconds give "02:05". Minutes are not turned into hours, so 3700 seconds give "61:40".
    // The colon can be drawn because the digit picture starts at '/' and runs on past '9'.
    std::snprintf(text, sizeof text, "%02ld:%02d", secondsToNextPoint / 60, static_cast<int>(secondsToNextPoint % 60));
    countdownLabel_->setString(text);
}

void StrengthHintLayer::onAddStrength(int strength) {
    // Only two values change the panel: the first point gained ends the zero-strength form, and
    // the maximum brings the full layout. Values between them leave it alone.
    if (strength == 1) hideStrengthEmptyNodes();
    if (strength == UserStrength::kMaxStrength) showFullStrengthUI();
}

void StrengthHintLayer::onMinusStrength(int strength) {
    if (strength == 0) showStrengthEmptyNodes();
    if (strength == UserStrength::kMaxStrength - 1) {
        // The first point lost from full needs the other layout. Loading comes first because it
        // finds the empty widgets and resets the flags; hiding them then fits a strength above
        // zero.
        showLackedStrengthUI();
        hideStrengthEmptyNodes();
    }
}

void StrengthHintLayer::onCloseTouch(stage::ui::Widget*, stage::ui::TouchEventType event) {
    if (event == stage::ui::TouchEventType::Ended) close();
}

void StrengthHintLayer::onPurchaseTouch(stage::ui::Widget*, stage::ui::TouchEventType event) {
    if (event != stage::ui::TouchEventType::Ended) return;
    if (purchaseBuys_) {
        buyRefill();
    } else {
        close();
    }
}

void StrengthHintLayer::close() {
    // The observer removes the panel, whose touch group is calling.
    retain();
    autorelease();
    if (observer_) {
        observer_->onStrengthHintLayerClosed();
    } else {
        removeFromParent();
    }
}

void StrengthHintLayer::buyRefill() {
    const ShopData* shop = AccountManager::sharedInstance()->getShopData();
    if (!shop) {
        // Nothing is bought yet: when the catalogue arrives, onLoadingShopSucceed() calls
        // buyRefill() again, and the player need not press twice.
        loadShop();
        return;
    }
    const LuckyData* refill = shop->getMinLuckyByItemId(kRefillItemId);
    if (!refill) {
        // A catalogue without a refill cannot sell one: as if it had not loaded.
        onLoadingShopFailed(0, {});
        return;
    }
    showProgressLayer();
    buyLucky(refill->luckyId);
}

void StrengthHintLayer::onLoadingShop() { showProgressLayer(); }

void StrengthHintLayer::onLoadingShopSucceed(const ShopData* shop) {
    if (shop) {
        // The loading layer is not dismissed here, since buyRefill() either replaces it with the
        // buying one or reports a failure, which dismisses it. The catalogue is read again from
        // AccountManager, so it must be stored there before this call.
        buyRefill();
    } else {
        dismissProgressLayer();
    }
}

void StrengthHintLayer::onLoadingShopFailed(int, const std::string&) {
    dismissProgressLayer();
    showShopMessage(this, "shop_load_failed_title", "shop_load_failed_message", nullptr);
}

void StrengthHintLayer::onBuyItemSucceed(int) {
    dismissProgressLayer();
    if (observer_) {
        observer_->onStrengthHintLayerPurchaseSelected();
    } else {
        removeFromParent();
    }
}

void StrengthHintLayer::onBuyItemFailed(int code, const std::string&) {
    dismissProgressLayer();
    if (code == kBuyItemFailedCode) {
        // This box alone gets the panel as its listener, so its OK leads to
        // onMessageBoxConfirmClick() and opens the shop, where gems are sold. Every other failure
        // only informs.
        showShopMessage(this, "shop_buy_item_failed_title", "shop_failed_not_enoungh_stone", this);
    } else {
        showShopMessage(this, "shop_buy_item_failed_title", "shop_failed_http_message", nullptr);
    }
}

void StrengthHintLayer::onMessageBoxConfirmClick() { openShopOnRunningScene(); }

void StrengthHintLayer::onMessageBoxCancelClick() {}

void StrengthHintLayer::showProgressLayer() {
    // Replaces the layer of an earlier step, such as loading before buying, so that one at most is
    // shown and progressLayer_ can still hide it.
    dismissProgressLayer();
    progressLayer_ = FuzzyProgressLayer::create();
    progressLayer_->show(this, {0, 0}, kShopOverlayZOrder);
}

void StrengthHintLayer::dismissProgressLayer() {
    if (progressLayer_) progressLayer_->hide();
    progressLayer_ = nullptr;
}

}  // namespace zavro
