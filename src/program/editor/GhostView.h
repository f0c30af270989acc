#pragma once
// GhostView: the best play the last Prove found, drawn over the field as a
// ghost: each bullet's flight as a faint line in its kind's colour, ending
// in a small mark where it was last seen, and a ring where each devil it
// killed stood. Window coordinates; the trails' points are the layout's.
// Drawn only over the battle's playfield, so a flight that leaves it runs
// neither over the battery's panel nor over the cards beside the field.
#include <optional>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "program/editor/GhostPlay.h"

namespace zavro::editor {

class GhostView : public stage::Node {
public:
    static GhostView* create();

    void show(const GhostTrails& trails);
    void clear() { removeAllChildren(); }
    // Kept to the playfield: a flight that leaves it stops at its edge.
    void visit(stage::Renderer& renderer) override;

    // The playfield in window coordinates; the whole canvas when the
    // battle's layouts are missing.
    stage::Rect field() const;

private:
    std::optional<stage::Rect> playfield_;  // the layout's coordinates, read once
};

}  // namespace zavro::editor
