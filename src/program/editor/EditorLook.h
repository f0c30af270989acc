#pragma once
// The editor's look, in the game's panel style: the side cards drawn by the
// art recipes (GameImages/editor), labels with a dark outline that read on
// the cards and on any backdrop, and thin strokes for routes, outlines and
// the selection. Sizes are design units of the editor's canvas: the game's
// 640 x 960 field in the middle, a side card of kSideWidth on each side.
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "engine/ui/text/Label.h"
#include "program/editor/DraftObject.h"

namespace zavro::editor {

inline constexpr float kSideWidth = 320;
inline constexpr float kCardWidth = 304;
inline constexpr float kCardHeight = 944;

inline constexpr stage::Color3B kWhite{255, 255, 255};
inline constexpr stage::Color3B kGold{255, 222, 122};
inline constexpr stage::Color3B kPale{200, 214, 255};
inline constexpr stage::Color3B kAlarm{255, 120, 110};
inline constexpr stage::Color3B kGood{140, 240, 150};
inline constexpr stage::Color4B kOutline{18, 16, 52, 255};
inline constexpr stage::Color4B kRouteColour{255, 210, 60, 230};
inline constexpr stage::Color4B kSelectionColour{120, 240, 255, 255};
inline constexpr stage::Color4B kProblemColour{255, 60, 50, 255};

inline constexpr const char* kSideCardPicture = "GameImages/editor/side_card.png";
inline constexpr const char* kTilePicture = "GameImages/editor/tile.png";
inline constexpr const char* kTileSelectedPicture = "GameImages/editor/tile_selected.png";
inline constexpr const char* kChipPicture = "GameImages/editor/chip.png";
inline constexpr const char* kChipSelectedPicture = "GameImages/editor/chip_selected.png";
inline constexpr const char* kRowPicture = "GameImages/editor/row.png";
inline constexpr const char* kPointPicture = "GameImages/editor/point.png";
inline constexpr const char* kCentrePicture = "GameImages/editor/centre.png";

// A label with the editor's outline, anchored as given (left-centre by default).
stage::Label* outlinedLabel(const std::string& words, float size, const stage::Vec2& at,
                            const stage::Color3B& colour = kWhite, stage::Vec2 anchor = {0, 0.5f});

// A side card (palette or inspector) with its title in the header band;
// `left` is the card's left edge on the canvas.
stage::Node* sideCard(const std::string& title, float left);

// A straight stroke of `width` from `from` to `to`, in the parent's space.
class Stroke : public stage::Node {
public:
    static Stroke* create(const stage::Vec2& from, const stage::Vec2& to, float width, const stage::Color4B& colour);
    void draw(stage::Renderer& renderer) override;

private:
    stage::Color4B colour_;
};

// The four sides of a rectangle, drawn `width` thick just outside it.
stage::Node* outlineOf(const stage::Rect& rect, float width, const stage::Color4B& colour);

}  // namespace zavro::editor
