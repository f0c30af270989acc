/*
 * Keeps one stage::Label as a child and the widget's size equal to the child's. Setters for text,
 * font and box change the child first, then call fitToText(), which copies the new size back and
 * recentres the child. The setters and getters use text_ unchecked, so init() must have succeeded
 * before them.
 */
#include "engine/ui/widgets/Label.h"

namespace stage::ui {

namespace {

constexpr float kDefaultFontSize = 20;

}  // namespace

Label* Label::create() { return createAutoreleased<Label>(); }

Label* Label::create(const std::string& text, float fontSize) {
    return createAutoreleased<Label>(text, fontSize);
}

bool Label::init() { return init("", kDefaultFontSize); }

bool Label::init(const std::string& text, float fontSize) {
    if (!Widget::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    text_ = stage::Label::create(text, fontSize);
    if (!text_) return false;
    text_->setAnchorPoint({0.5f, 0.5f});
    addChild(text_.get());
    fitToText();
    return true;
}

void Label::fitToText() {
    // A text of 120 by 30 makes the widget 120 by 30 and puts the centre-anchored child at (60,
    // 15).
    Size size = text_->getContentSize();
    setContentSize(size);
    text_->setPosition(size.width / 2, size.height / 2);
}

void Label::setString(const std::string& text) {
    text_->setString(text);
    fitToText();
}

void Label::setFontSize(float size) {
    text_->setFontSize(size);
    fitToText();
}

void Label::setFontFile(const std::string& file) {
    text_->setFontFile(file);
    fitToText();
}

void Label::setTextAreaSize(const Size& size) {
    text_->setDimensions(size);
    fitToText();
}

void Label::setTextHorizontalAlignment(TextHAlignment h) { text_->setHorizontalAlignment(h); }

void Label::setTextVerticalAlignment(TextVAlignment v) { text_->setVerticalAlignment(v); }

}  // namespace stage::ui
