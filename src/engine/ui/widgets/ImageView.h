#pragma once
// ImageView: a widget that shows one picture stretched over its size; its
// size becomes the picture's whenever a picture loads.
#include <string>

#include "engine/ui/widgets/Widget.h"
#include "engine/ui/widgets/WidgetPicture.h"

namespace stage::ui {

class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& file);
    bool init() override;
    bool init(const std::string& file);

    void loadTexture(const std::string& file);
    const std::string& getTexture() const { return picture_.file(); }

    void draw(Renderer& renderer) override;

private:
    WidgetPicture picture_;
};

}  // namespace stage::ui
