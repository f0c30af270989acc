/*
 * Draws a slice of one picture, its width set by the percent. shownRect works the slice out from
 * the current size, percent and direction at each draw, so nothing has to be refreshed after a
 * setter; draw then maps it to picture pixels.
 */
#include "engine/ui/widgets/LoadingBar.h"

#include <algorithm>
#include <cmath>

namespace stage::ui {

LoadingBar* LoadingBar::create() { return createAutoreleased<LoadingBar>(); }

LoadingBar* LoadingBar::create(const std::string& file, float percent) {
    return createAutoreleased<LoadingBar>(file, percent);
}

bool LoadingBar::init() {
    if (!Widget::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool LoadingBar::init(const std::string& file, float percent) {
    if (!init()) return false;
    loadTexture(file);
    setPercent(percent);
    return true;
}

void LoadingBar::loadTexture(const std::string& file) {
    picture_.load(file);
    // A picture that fails to load leaves the bar's size as it was.
    if (picture_.isLoaded()) setContentSize(picture_.size());
}

void LoadingBar::setPercent(float percent) {
    // NaN and both infinities become 0, so positive infinity empties the bar instead of filling
    // it.
    percent_ = std::isfinite(percent) ? std::clamp(percent, 0.0f, 100.0f) : 0.0f;
}

Rect LoadingBar::shownRect() const {
    const Size& size = getContentSize();
    float width = size.width * percent_ / 100;
    float x = direction_ == LoadingBarDirection::Left ? 0 : size.width - width;
    return {x, 0, width, size.height};
}

void LoadingBar::draw(Renderer& renderer) {
    Rect shown = shownRect();
    const Size& size = getContentSize();
    // This also keeps a zero width out of the division below.
    if (shown.size.width <= 0 || size.width <= 0) return;
    // The same fraction of the picture's pixels as of the bar.
    Size pixels = picture_.size();
    float scale = pixels.width / size.width;
    // For a bar 200 wide at 25 percent from the right, shown starts at 150 and is 50 wide; a
    // picture 400 pixels wide gives scale 2 and a region from 300 to 400.
    ImageRegion region{{shown.origin.x * scale, 0, shown.size.width * scale, pixels.height}};
    AffineTransform toWorld = nodeToWorldTransform() * AffineTransform{1, 0, 0, 1, shown.origin.x, 0};
    picture_.draw(renderer, toWorld, shown.size, displayedTint(), region);
}

}  // namespace stage::ui
