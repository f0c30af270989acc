/*
 * Shows the warning card and passes the player's answer to the observer. init loads the card,
 * gives its three buttons one shared handler and starts the opening animation; openAction_ stays
 * set until that ends, and onButtonTouch drops taps in the meantime. openCallback_ is a token that
 * ties the animation's callback to the time before the panel leaves the scene.
 */
#include "shop/LoseStrengthHintLayer.h"

#include "app/GameGlobal.h"
#include "engine/director/Director.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/LayoutActionManager.h"
#include "engine/ui/widgets/TouchGroup.h"
#include "engine/ui/widgets/UIHelper.h"
#include "engine/ui/widgets/WidgetReader.h"

namespace zavro {

namespace {

constexpr unsigned char kDimOpacity = 128;
constexpr const char* kConfirmButton = "Button_5";
constexpr const char* kCancelButtons[] = {"Button_6", "Button_7"};

}  // namespace

LoseStrengthHintLayer* LoseStrengthHintLayer::create(bool dim, LoseStrengthHintLayerType type) {
    return stage::createAutoreleased<LoseStrengthHintLayer>(dim, type);
}

bool LoseStrengthHintLayer::init(bool dim, LoseStrengthHintLayerType type) {
    // Without dimming the layer is fully transparent but still there to claim touches. The cast
    // keeps both choices a byte; a plain 0 would make the expression an int, which the braces
    // refuse to narrow.
    if (!ColorLayer::init(stage::Color4B{0, 0, 0, dim ? kDimOpacity : static_cast<unsigned char>(0)})) return false;
    type_ = type;

    uiGroup_ = stage::ui::TouchGroup::create();
    uiGroup_->setPosition(GameGlobal::zeroPoint);
    addChild(uiGroup_);
    stage::ui::Widget* layout = stage::ui::WidgetReader::widgetFromFile(kLayoutFile);
    if (layout) uiGroup_->addWidget(layout);

    auto handler = [this](stage::ui::Widget* sender, stage::ui::TouchEventType event) { onButtonTouch(sender, event); };
    // A button absent from the layout is skipped, and the others still work.
    for (const char* name : {kConfirmButton, kCancelButtons[0], kCancelButtons[1]}) {
        auto* button = stage::ui::UIHelper::seekWidget<stage::ui::Button>(layout, name);
        if (!button) continue;
        button->setSelected(false);
        button->addTouchEventListener(handler);
        // The corner cross, like the cancel button, takes the player back.
        if (name == kCancelButtons[1]) button->setBackKey(true);
    }

    // The callback captures a bare this, so it also holds a weak reference to this token and does
    // nothing once the token is gone.
    openCallback_ = std::make_shared<bool>(true);
    std::weak_ptr<bool> alive = openCallback_;
    auto opened = [this, alive] {
        if (!alive.expired()) onAnimationFinished();
    };
    openAction_ = stage::ui::LayoutActionManager::getInstance().playAction(kLayoutFile, "Animation0", false, opened);
    return true;
}

void LoseStrengthHintLayer::onEnter() {
    // Before the children enter, so that the touch group inside is asked first.
    stage::Director::getInstance().getTouchDispatcher().addTargetedHandler(this, 0, true);
    ColorLayer::onEnter();
}

void LoseStrengthHintLayer::onExit() {
    stage::Director::getInstance().getTouchDispatcher().removeHandler(this);
    // From here on a late end of the animation no longer reaches the panel.
    openCallback_.reset();
    ColorLayer::onExit();
}

void LoseStrengthHintLayer::onAnimationFinished() {
    if (openAction_) openAction_->stop();
    // Clearing the pointer is what makes isOpening false and lets the buttons answer.
    openAction_ = nullptr;
}

void LoseStrengthHintLayer::onButtonTouch(stage::ui::Widget* sender, stage::ui::TouchEventType event) {
    if (event != stage::ui::TouchEventType::Ended || isOpening()) return;
    const bool confirm = sender->getName() == kConfirmButton;
    // The observer removes the panel, whose touch group is calling.
    retain();
    autorelease();
    // With no observer to remove the panel, it removes itself whichever button was tapped.
    if (!observer_) {
        removeFromParent();
    } else if (confirm) {
        observer_->onLoseStrengthHintLayerConfirmSelected(type_);
    } else {
        // Declining carries no type, since the answer is the same for a restart and for going
        // home.
        observer_->onLoseStrengthHintLayerCancelSelected();
    }
}

}  // namespace zavro
