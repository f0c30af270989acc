#pragma once
// Snapshot: draws figures into a PNG picture with SDL's software renderer,
// which needs no display. The picture shows the 640 x 960 design canvas
// with a margin of kSnapshotMargin pixels on every side, so walls on the
// canvas edge and objects just outside it stay visible; y points up as in
// the game. Figures are drawn in order, later ones on top.
#include <string>
#include <vector>

#include "Figure.h"

namespace zavro::sim {

inline constexpr int kSnapshotMargin = 20;
inline constexpr int kSnapshotWidth = 640 + 2 * kSnapshotMargin;
inline constexpr int kSnapshotHeight = 960 + 2 * kSnapshotMargin;

// Empty on success, else what went wrong.
std::string writeSnapshot(const std::vector<Figure>& figures, const std::string& file);

}  // namespace zavro::sim
