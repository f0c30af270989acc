#pragma once
// LoadingBar: a picture shown up to a percent (0..100, held in range) of
// its width, from the left edge (direction Left) or from the right edge
// (Right). Its size becomes the picture's whenever a picture loads.
#include <string>

#include "engine/ui/widgets/Widget.h"
#include "engine/ui/widgets/WidgetPicture.h"

namespace stage::ui {

enum class LoadingBarDirection { Left, Right };

class LoadingBar : public Widget {
public:
    static LoadingBar* create();
    static LoadingBar* create(const std::string& file, float percent = 0);
    bool init() override;
    bool init(const std::string& file, float percent);

    void loadTexture(const std::string& file);
    const std::string& getTexture() const { return picture_.file(); }

    void setPercent(float percent);
    float getPercent() const { return percent_; }
    void setDirection(LoadingBarDirection direction) { direction_ = direction; }
    LoadingBarDirection getDirection() const { return direction_; }

    // The part of (0, 0, size) that is shown, in the bar's own space.
    Rect shownRect() const;

    void draw(Renderer& renderer) override;

private:
    WidgetPicture picture_;
    float percent_ = 0;
    LoadingBarDirection direction_ = LoadingBarDirection::Left;
};

}  // namespace stage::ui
