#pragma once
// LayoutTimeline: one named action of a layout file: for some of its
// widgets (by name), key frames of position (x, y), scale (x, y), rotation, opacity,
// visibility and picture. Each property is its own track through the keys
// that give it: linear between two such keys (visibility and picture hold
// the earlier key's value until the next), held before the first and after
// the last. Times are in seconds from the start.
#include <optional>
#include <string>
#include <vector>

namespace stage::ui {

class Widget;

struct WidgetKeyFrame {
    float time = 0;
    std::optional<float> x;
    std::optional<float> y;
    std::optional<float> scaleX;
    std::optional<float> scaleY;
    std::optional<float> rotation;
    std::optional<float> opacity;
    std::optional<bool> visible;
    std::optional<std::string> picture;
};

struct WidgetTrack {
    std::string widget;
    std::vector<WidgetKeyFrame> keys;  // by time
};

struct LayoutTimeline {
    std::string name;
    float duration = 0;
    bool loop = false;
    std::vector<WidgetTrack> tracks;
};

// Puts the widget where the track has it at `time`. A picture goes to an
// image view, a loading bar or a button's normal picture.
void applyTrack(const WidgetTrack& track, float time, Widget& widget);

}  // namespace stage::ui
