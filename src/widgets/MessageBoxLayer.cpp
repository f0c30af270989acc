/*
 * Shows a card that opens with an animation and comes to life only when that has ended. init keeps
 * the texts, picture paths and listener, builds the widgets empty and starts the opening action;
 * onAnimationFinished then fills the widgets and connects the buttons. A button press runs through
 * onButtonTouch, which tells the listener and takes the box off its parent. The action calls back
 * through a plain pointer to the box, so stopOpening runs when the box leaves the scene and when
 * it is destroyed.
 */
#include "widgets/MessageBoxLayer.h"

#include "app/GameGlobal.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ImageView.h"
#include "engine/ui/widgets/Label.h"
#include "engine/ui/widgets/LayoutActionManager.h"
#include "engine/ui/widgets/TouchGroup.h"
#include "engine/ui/widgets/UIHelper.h"
#include "engine/ui/widgets/WidgetReader.h"

namespace zavro {

namespace {

constexpr float kTitleFontSize = 50;
constexpr stage::Vec2 kTitlePosition{320, 660};
constexpr float kMessageFontSize = 24;
// With the top left anchor set in init and kMessagePosition, this area covers x from 130 to 530
// and y from 480 down to 391.
constexpr stage::Size kMessageArea{400, 89};
constexpr stage::Vec2 kMessagePosition{130, 480};
constexpr stage::Vec2 kPicturePosition{320, 560};

// A warm outlined heading on the card's band, a pale body on its dark face.
constexpr stage::Color3B kTitleColor{255, 246, 214};
constexpr stage::Color4B kTitleOutline{92, 44, 20, 255};
constexpr int kTitleOutlineWidth = 3;
constexpr stage::Color3B kMessageColor{234, 240, 255};

// Both pictures share one position, so they overlap and the order of the calls decides which is in
// front. The view starts without a texture and belongs to the parent; the returned pointer is only
// borrowed.
stage::ui::ImageView* addPictureView(stage::ui::Widget* parent) {
    stage::ui::ImageView* view = stage::ui::ImageView::create();
    view->setAnchorPoint({0.5f, 0.5f});
    view->setPosition(kPicturePosition);
    parent->addChild(view);
    return view;
}

}  // namespace

MessageBoxLayer* MessageBoxLayer::create(const std::string& message, const std::string& title,
                                         MessageBoxListener* listener, const std::string& picture1,
                                         const std::string& picture2) {
    return stage::createAutoreleased<MessageBoxLayer>(message, title, listener, picture1, picture2);
}

bool MessageBoxLayer::init(const std::string& message, const std::string& title, MessageBoxListener* listener,
                           const std::string& picture1, const std::string& picture2) {
    if (!MaskLayer::init()) return false;
    message_ = message;
    title_ = title;
    listener_ = listener;
    picture1_ = picture1;
    picture2_ = picture2;

    touchGroup_ = stage::ui::TouchGroup::create();
    touchGroup_->setPosition(GameGlobal::zeroPoint);
    addChild(touchGroup_);
    panel_ = stage::ui::WidgetReader::widgetFromFile(kLayoutFile);
    // Without a layout there is no panel and no button, hence the null checks on the buttons below
    // and in the other methods.
    if (panel_) touchGroup_->addWidget(panel_);
    openAction_ = stage::ui::LayoutActionManager::getInstance().playAction(kLayoutFile, "Animation0", false,
                                                                            [this] { onAnimationFinished(); });

    using stage::ui::UIHelper::seekWidget;
    confirmButton_ = seekWidget<stage::ui::Button>(panel_, "Button_13");
    cancelButton_ = seekWidget<stage::ui::Button>(panel_, "Button_5");
    for (stage::ui::Button* button : {confirmButton_, cancelButton_}) {
        if (!button) continue;
        button->setTouchEnabled(true);
        button->setBright(true);
        button->setSelected(false);
    }
    if (cancelButton_) cancelButton_->setBackKey(true);

    // The labels and pictures hang on the group's root widget, not on the panel, so they exist
    // even when the layout is missing and onAnimationFinished can use them unchecked.
    stage::ui::Widget* face = touchGroup_->getRootWidget();
    titleLabel_ = stage::ui::Label::create("", kTitleFontSize);
    titleLabel_->setAnchorPoint({0.5f, 0.5f});
    titleLabel_->setPosition(kTitlePosition);
    styleTitle(titleLabel_);
    face->addChild(titleLabel_);

    messageLabel_ = stage::ui::Label::create("", kMessageFontSize);
    messageLabel_->setTextAreaSize(kMessageArea);
    messageLabel_->setTextVerticalAlignment(stage::TextVAlignment::Center);
    messageLabel_->setAnchorPoint({0, 1});
    messageLabel_->setPosition(kMessagePosition);
    styleMessage(messageLabel_);
    face->addChild(messageLabel_);

    // The view of the first picture is added last, so it lies on top.
    picture2View_ = addPictureView(face);
    picture1View_ = addPictureView(face);
    return true;
}

// The action starts in init, before the box has a parent. A box dropped without being shown gets
// no onExit, so the callback must be cut off here.
MessageBoxLayer::~MessageBoxLayer() { stopOpening(); }

bool MessageBoxLayer::ownsOpenAction() const { return openAction_ && openAction_->getRoot() == panel_; }

// When a second box has loaded the same file, the action's root is that box's panel. The first box
// then leaves the action running, since stopping it would break off the second card's opening.
void MessageBoxLayer::stopOpening() {
    if (ownsOpenAction() && openAction_->isPlaying()) openAction_->stop();
}

void MessageBoxLayer::onExit() {
    // A box that leaves before it has opened never opens.
    stopOpening();
    MaskLayer::onExit();
}

void MessageBoxLayer::onAnimationFinished() {
    stopOpening();
    // Connected here and not in init, so a press during the opening reaches nobody. One handler
    // serves both buttons, and onButtonTouch tells them apart by the sender.
    auto handler = [this](stage::ui::Widget* sender, stage::ui::TouchEventType type) { onButtonTouch(sender, type); };
    if (confirmButton_) confirmButton_->addTouchEventListener(handler);
    if (cancelButton_) cancelButton_->addTouchEventListener(handler);
    titleLabel_->setString(title_);
    messageLabel_->setString(message_);
    if (!picture1_.empty()) picture1View_->loadTexture(picture1_);
    if (!picture2_.empty()) picture2View_->loadTexture(picture2_);
}

void MessageBoxLayer::styleTitle(stage::ui::Label* label) {
    label->setColor(kTitleColor);
    label->getTextLabel()->enableOutline(kTitleOutline, kTitleOutlineWidth);
}

void MessageBoxLayer::styleMessage(stage::ui::Label* label) { label->setColor(kMessageColor); }

// Needs the buttons that init finds, so call it after create. It may come before the card has
// opened, as onAnimationFinished changes neither visibility nor position.
void MessageBoxLayer::setConfirmOnly() {
    if (cancelButton_) {
        cancelButton_->setVisible(false);
        cancelButton_->setTouchEnabled(false);
    }
    if (confirmButton_ && confirmButton_->getParent()) {
        // Positions count from the button's parent, so the middle comes from that parent's width:
        // 400 wide gives x = 200. The height stays as the layout set it.
        const float middle = confirmButton_->getParent()->getContentSize().width / 2;
        confirmButton_->setPosition({middle, confirmButton_->getPosition().y});
    }
}

void MessageBoxLayer::onButtonTouch(stage::ui::Widget* sender, stage::ui::TouchEventType type) {
    // The handler hears the other phases of a touch too; acting on the end alone reports one press
    // once.
    if (type != stage::ui::TouchEventType::Ended) return;
    if (sender != confirmButton_ && sender != cancelButton_) return;
    // The touch group that called is the box's own child, and the listener
    // may tear down the box's parent: the box goes at the end of the frame,
    // not under their feet.
    retain();
    autorelease();
    if (listener_ && sender == confirmButton_) listener_->onMessageBoxConfirmClick();
    if (listener_ && sender == cancelButton_) listener_->onMessageBoxCancelClick();
    removeFromParent();
}

}  // namespace zavro
