#pragma once
// Layout: a panel of widgets. It may fill its rectangle with a colour, show
// a picture stretched over it (the picture above the colour), and clip its
// content to its rectangle: then nothing of it draws, or takes a touch,
// outside. It takes no touches itself unless made touch enabled.
#include <optional>
#include <string>

#include "engine/ui/widgets/Widget.h"
#include "engine/ui/widgets/WidgetPicture.h"

namespace stage::ui {

class Layout : public Widget {
public:
    static Layout* create();

    void setBackgroundColor(const Color4B& color) { backgroundColor_ = color; }
    void removeBackgroundColor() { backgroundColor_.reset(); }
    const std::optional<Color4B>& getBackgroundColor() const { return backgroundColor_; }

    // An empty name removes the picture.
    void setBackgroundImage(const std::string& file) { backgroundImage_.load(file); }
    const std::string& getBackgroundImage() const { return backgroundImage_.file(); }

    void setClippingEnabled(bool enabled) { clipping_ = enabled; }
    bool isClippingEnabled() const { return clipping_; }
    // The clipping rectangle in world space: the hull of the content rectangle.
    Rect clippingRect() const;

    void draw(Renderer& renderer) override;
    void visit(Renderer& renderer) override;

private:
    std::optional<Color4B> backgroundColor_;
    WidgetPicture backgroundImage_;
    bool clipping_ = false;
};

}  // namespace stage::ui
