/*
 * Works out a widget's pose at a given time and applies it. applyTrack() asks for each property
 * separately through linear() or stepped(), both of which use sample() to find the two keys around
 * the time that give this property. A property that no key gives yields nothing and leaves the
 * widget's own value alone. The keys must be sorted by time.
 */
#include "engine/ui/widgets/LayoutTimeline.h"

#include <cmath>

#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ImageView.h"
#include "engine/ui/widgets/LoadingBar.h"

namespace stage::ui {

namespace {

// A pointer to one optional member of a key frame, so that one search serves every property.
template <class T>
using Field = std::optional<T> WidgetKeyFrame::*;


// The value of one property at `time`; `blend` mixes two keys' values.
template <class T, class Blend>
std::optional<T> sample(const std::vector<WidgetKeyFrame>& keys, Field<T> field, float time, Blend blend) {
    const WidgetKeyFrame* before = nullptr;
    const WidgetKeyFrame* after = nullptr;
    for (const WidgetKeyFrame& key : keys) {
        // Keys that do not give this property are passed over, so its neighbours may lie several
        // keys apart.
        if (!(key.*field)) continue;
        // A key exactly at `time` counts as before, and of several at the same time the last one
        // wins.
        if (key.time <= time) {
            before = &key;
        } else {
            after = &key;
            break;
        }
    }
    if (!before) return after ? after->*field : std::nullopt;
    if (!after) return before->*field;
    // after->time is greater than `time` and before->time is not, so the divisor is above zero.
    // With x 10 at 0 s and 30 at 2 s, time 0.5 gives f = 0.25 and x = 15.
    float f = (time - before->time) / (after->time - before->time);
    return blend(*(before->*field), *(after->*field), f);
}

std::optional<float> linear(const std::vector<WidgetKeyFrame>& keys, Field<float> field, float time) {
    return sample(keys, field, time, [](float a, float b, float f) { return a + (b - a) * f; });
}

template <class T>
std::optional<T> stepped(const std::vector<WidgetKeyFrame>& keys, Field<T> field, float time) {
    return sample(keys, field, time, [](const T& a, const T&, float) { return a; });
}

void showPicture(Widget& widget, const std::string& file) {
    if (auto* image = dynamic_cast<ImageView*>(&widget)) {
        image->loadTexture(file);
    } else if (auto* bar = dynamic_cast<LoadingBar*>(&widget)) {
        // A playing action comes here on every tick, so an unchanged picture is not loaded again.
        // ImageView makes the same check itself.
        if (bar->getTexture() != file) bar->loadTexture(file);
    } else if (auto* button = dynamic_cast<Button*>(&widget)) {
        if (button->getTextureNormal() != file) button->loadTextureNormal(file);
    }
}

}  // namespace

void applyTrack(const WidgetTrack& track, float time, Widget& widget) {
    const auto& keys = track.keys;
    // x and y are set apart, so a track that gives only one of them keeps the widget's other
    // coordinate.
    if (auto x = linear(keys, &WidgetKeyFrame::x, time)) widget.setPosition(*x, widget.getPositionY());
    if (auto y = linear(keys, &WidgetKeyFrame::y, time)) widget.setPosition(widget.getPositionX(), *y);
    if (auto scaleX = linear(keys, &WidgetKeyFrame::scaleX, time)) widget.setScaleX(*scaleX);
    if (auto scaleY = linear(keys, &WidgetKeyFrame::scaleY, time)) widget.setScaleY(*scaleY);
    if (auto rotation = linear(keys, &WidgetKeyFrame::rotation, time)) widget.setRotation(*rotation);
    if (auto opacity = linear(keys, &WidgetKeyFrame::opacity, time)) {
        // Rounds to nearest, 127.5 to 128. The cast relies on key opacities within 0 to 255, since
        // blending two of them stays in that range.
        widget.setOpacity(static_cast<unsigned char>(std::lround(*opacity)));
    }
    if (auto visible = stepped(keys, &WidgetKeyFrame::visible, time)) widget.setVisible(*visible);
    if (auto picture = stepped(keys, &WidgetKeyFrame::picture, time)) showPicture(widget, *picture);
}

}  // namespace stage::ui
