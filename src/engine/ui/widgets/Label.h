#pragma once
// ui::Label: a text label as a widget. It wraps the engine's text label,
// centred on the widget, and takes the label's size: its text's extent, or
// its box when one is set. The widget's colour is the text colour.
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/ui/text/Label.h"
#include "engine/ui/widgets/Widget.h"

namespace stage::ui {

class Label : public Widget {
public:
    static Label* create();
    static Label* create(const std::string& text, float fontSize);
    bool init() override;
    bool init(const std::string& text, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const { return text_->getString(); }
    void setFontSize(float size);
    float getFontSize() const { return text_->getFontSize(); }
    // Empty: the default font.
    void setFontFile(const std::string& file);
    const std::string& getFontFile() const { return text_->getFontFile(); }
    // The box the text wraps and aligns in; zero: no box.
    void setTextAreaSize(const Size& size);
    const Size& getTextAreaSize() const { return text_->getDimensions(); }
    void setTextHorizontalAlignment(TextHAlignment h);
    TextHAlignment getTextHorizontalAlignment() const { return text_->getHorizontalAlignment(); }
    void setTextVerticalAlignment(TextVAlignment v);
    TextVAlignment getTextVerticalAlignment() const { return text_->getVerticalAlignment(); }

    stage::Label* getTextLabel() const { return text_.get(); }

private:
    void fitToText();

    RefPtr<stage::Label> text_;
};

}  // namespace stage::ui
