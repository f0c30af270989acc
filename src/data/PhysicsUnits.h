#pragma once
// The fixed scale between design pixels and Box2D metres: every body,
// shape and physics sprite of a battle uses it.

namespace zavro {

inline constexpr float PTM_RATIO = 32.0f;

}  // namespace zavro
