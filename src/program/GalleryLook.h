#pragma once
// The gallery's look, shared by its pages: labels with a dark outline that
// read on any picture, glossy pill buttons that click when pressed, and
// the card's dark well, the part of the screen a page fills.
#include <functional>
#include <string>

#include "engine/base/Geometry.h"

namespace stage {
class Label;
}
namespace stage::ui {
class Button;
}

namespace zavro::gallery {

inline constexpr stage::Color3B kWhite{255, 255, 255};
inline constexpr stage::Color3B kGold{255, 222, 122};
inline constexpr stage::Color3B kPale{214, 226, 255};
inline constexpr stage::Color4B kOutline{18, 16, 52, 255};

// The card's dark well, in design units: every page draws inside it.
inline constexpr stage::Rect kWell{75, 200, 490, 510};

// Plays the click sound.
void click();

// A centred label with the gallery's outline.
stage::Label* outlined(const std::string& words, float size, const stage::Vec2& at,
                       const stage::Color3B& colour = kWhite);

// A pill button ("green", "blue", "orange" or "red") with an outlined title;
// a press that ends on it clicks and calls `pressed`.
stage::ui::Button* pillButton(const std::string& name, const std::string& title, const std::string& colour,
                              const stage::Vec2& centre, std::function<void()> pressed);

}  // namespace zavro::gallery
