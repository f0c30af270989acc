#pragma once
// MessageBoxLayer: a modal message box over a half-transparent mask: a card
// from "panelkit/Dialog/MessageBox/NewUiyingpian_1.json" that opens with its
// action "Animation0", a title, a message, up to two pictures, and the
// confirm ("Button_13") and cancel ("Button_5") buttons. The texts, the
// pictures and the buttons come to life only once the card has opened; a
// button then tells the listener (when there is one) and the box removes
// itself. While visible it claims every touch and the back key, so the
// screen below waits; the back key presses cancel, once the card has
// opened.
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/ui/widgets/LayoutAction.h"
#include "engine/ui/widgets/Widget.h"
#include "widgets/MaskLayer.h"
#include "widgets/MessageBoxListener.h"

namespace stage::ui {
class Button;
class ImageView;
class Label;
class TouchGroup;
}  // namespace stage::ui

namespace zavro {

class MessageBoxLayer : public MaskLayer {
public:
    static constexpr const char* kLayoutFile = "panelkit/Dialog/MessageBox/NewUiyingpian_1.json";

    // The pictures may be empty; the listener may be null. Callers add the
    // box to their own layer.
    static MessageBoxLayer* create(const std::string& message, const std::string& title,
                                   MessageBoxListener* listener, const std::string& picture1 = {},
                                   const std::string& picture2 = {});
    ~MessageBoxLayer() override;
    using MaskLayer::init;
    bool init(const std::string& message, const std::string& title, MessageBoxListener* listener,
              const std::string& picture1, const std::string& picture2);

    // The card's lettering, for other panels drawn on the same card: a
    // cream title with a brown rim, a pale message.
    static void styleTitle(stage::ui::Label* label);
    static void styleMessage(stage::ui::Label* label);

    // A box that only tells the player something: the cancel button goes
    // and the confirm button (OK) stands alone in the middle of the card.
    void setConfirmOnly();

    bool onTouchBegan(stage::Touch&) override { return isVisible(); }
    bool onKeyPressed(const std::string& key) override { return key == "Back" && isVisible(); }
    void onExit() override;

    stage::ui::TouchGroup* getTouchGroup() const { return touchGroup_; }
    stage::ui::Button* getConfirmButton() const { return confirmButton_; }
    stage::ui::Button* getCancelButton() const { return cancelButton_; }
    stage::ui::Label* getTitleLabel() const { return titleLabel_; }
    stage::ui::Label* getMessageLabel() const { return messageLabel_; }
    stage::ui::ImageView* getPicture1View() const { return picture1View_; }
    stage::ui::ImageView* getPicture2View() const { return picture2View_; }

private:
    void onAnimationFinished();
    void onButtonTouch(stage::ui::Widget* sender, stage::ui::TouchEventType type);
    // The file's action plays on the tree loaded last: another box's, once
    // a second box has loaded the file.
    bool ownsOpenAction() const;
    void stopOpening();

    std::string message_;
    std::string title_;
    std::string picture1_;
    std::string picture2_;
    MessageBoxListener* listener_ = nullptr;
    stage::ui::TouchGroup* touchGroup_ = nullptr;  // children
    stage::ui::Widget* panel_ = nullptr;           // null when the layout is missing
    stage::ui::Button* confirmButton_ = nullptr;
    stage::ui::Button* cancelButton_ = nullptr;
    stage::ui::Label* titleLabel_ = nullptr;
    stage::ui::Label* messageLabel_ = nullptr;
    stage::ui::ImageView* picture1View_ = nullptr;
    stage::ui::ImageView* picture2View_ = nullptr;
    stage::RefPtr<stage::ui::LayoutAction> openAction_;
};

}  // namespace zavro
