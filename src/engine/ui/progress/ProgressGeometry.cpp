#include "engine/ui/progress/ProgressGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace stage {

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

// Clamped to [0, 1]; not a number gives 0.
float unit(float v) { return v > 0 ? std::min(v, 1.0f) : 0.0f; }

Vec2 unit(Vec2 p) { return {unit(p.x), unit(p.y)}; }

// The shown interval of one axis: [low, low + extent] within [0, 1].
void barAxis(float fraction, float mid, float rate, float& low, float& extent) {
    extent = (1 - rate) + rate * fraction;
    low = std::clamp(mid - extent / 2, 0.0f, 1 - extent);
}

// The hand's angle of a point seen from the centre: clockwise from up, in
// [0, 2 pi).
float handAngle(Vec2 centre, Vec2 p) {
    float angle = std::atan2(p.x - centre.x, p.y - centre.y);
    return angle < 0 ? angle + kTwoPi : angle;
}

// Where the hand at `angle` meets the border of the unit square.
Vec2 borderPoint(Vec2 centre, float angle) {
    Vec2 dir{std::sin(angle), std::cos(angle)};
    float reach = std::numeric_limits<float>::max();
    if (dir.x > 1e-6f) reach = std::min(reach, (1 - centre.x) / dir.x);
    if (dir.x < -1e-6f) reach = std::min(reach, -centre.x / dir.x);
    if (dir.y > 1e-6f) reach = std::min(reach, (1 - centre.y) / dir.y);
    if (dir.y < -1e-6f) reach = std::min(reach, -centre.y / dir.y);
    return centre + dir * reach;
}

}  // namespace

Rect progressBarRect(float percentage, Vec2 midpoint, Vec2 barChangeRate) {
    float fraction = unit(percentage / 100);
    Vec2 mid = unit(midpoint);
    Vec2 rate = unit(barChangeRate);
    Rect r;
    barAxis(fraction, mid.x, rate.x, r.origin.x, r.size.width);
    barAxis(fraction, mid.y, rate.y, r.origin.y, r.size.height);
    return r;
}

std::vector<Vec2> progressRadialOutline(float percentage, Vec2 midpoint, bool reversed) {
    float fraction = unit(percentage / 100);
    if (fraction <= 0) return {};
    // Counter-clockwise is clockwise in the mirrored square.
    auto mirror = [reversed](Vec2 p) { return reversed ? Vec2{1 - p.x, p.y} : p; };
    Vec2 centre = mirror(unit(midpoint));
    float sweep = fraction * kTwoPi;

    std::vector<std::pair<float, Vec2>> corners;
    for (Vec2 corner : {Vec2{1, 1}, Vec2{1, 0}, Vec2{0, 0}, Vec2{0, 1}}) {
        if (corner == centre) continue;
        float angle = handAngle(centre, corner);
        if (angle > 0 && angle < sweep) corners.push_back({angle, corner});
    }
    std::sort(corners.begin(), corners.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });

    std::vector<Vec2> outline{mirror(borderPoint(centre, 0))};
    for (const auto& corner : corners) outline.push_back(mirror(corner.second));
    outline.push_back(mirror(borderPoint(centre, sweep)));
    return outline;
}

}  // namespace stage
