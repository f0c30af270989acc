/*
 * Turns a recorded play into child nodes once, in show(), and from then on only draws them,
 * clipped to the playfield. Points arrive in layout coordinates and pass through
 * FieldView::toWindow before a node is placed. Flight end marks get order 1 and kill marks order
 * 2, to lie over the strokes.
 */
#include "program/editor/GhostView.h"

#include <cmath>

#include "battle/BattlePlayfield.h"
#include "engine/scene/Renderer.h"
#include "engine/sprites/Sprite.h"
#include "program/editor/EditorLook.h"
#include "program/editor/FieldView.h"

namespace zavro::editor {

namespace {

// A line every few frames is smooth enough and keeps the nodes few.
constexpr std::size_t kFramesPerStroke = 3;
constexpr float kTrailWidth = 3;
constexpr unsigned char kTrailAlpha = 150;
constexpr float kKillMarkScale = 0.7f;

// The bullets' own colours, by kind (see the bullet pictures).
constexpr stage::Color3B kKindColours[] = {
    {120, 230, 90}, {90, 170, 255}, {255, 130, 200}, {250, 235, 200}, {255, 220, 60},
    {190, 120, 255}, {220, 240, 255}, {255, 160, 60}, {40, 190, 90},
};

// The table has nine entries, so a kind outside 0 to 8 gets white instead of reading past its end.
stage::Color4B colourOf(int kind) {
    const stage::Color3B c = kind >= 0 && kind < 9 ? kKindColours[kind] : kWhite;
    return {c.r, c.g, c.b, kTrailAlpha};
}

}  // namespace

GhostView* GhostView::create() {
    GhostView* view = stage::createAutoreleased<GhostView>();
    view->playfield_ = battlePlayfield();
    return view;
}

stage::Rect GhostView::field() const {
    if (!playfield_) return FieldView::canvas();
    const stage::Vec2 corner = FieldView::toWindow(playfield_->origin);
    return {corner.x, corner.y, playfield_->size.width, playfield_->size.height};
}

void GhostView::visit(stage::Renderer& renderer) {
    // The clip has to be popped after the children are drawn, or it would also cut whatever is
    // drawn next.
    renderer.pushClip(field());
    stage::Node::visit(renderer);
    renderer.popClip();
}

void GhostView::show(const GhostTrails& trails) {
    removeAllChildren();
    for (const GhostBullet& bullet : trails.bullets) {
        if (bullet.path.empty()) continue;
        const stage::Color4B colour = colourOf(bullet.kind);
        stage::Vec2 from = FieldView::toWindow(bullet.path.front());
        // The bound runs one stride past the end and the index is held to the last point, so the
        // tail is not dropped: 8 points give strokes to indexes 3, 6 and 7. A single point gives
        // no stroke, just the mark.
        for (std::size_t i = kFramesPerStroke; i < bullet.path.size() + kFramesPerStroke; i += kFramesPerStroke) {
            const stage::Vec2 to = FieldView::toWindow(bullet.path[std::min(i, bullet.path.size() - 1)]);
            // `from` stays put on a skipped step, so slow movement adds up until it is worth a
            // stroke.
            if (std::hypot(to.x - from.x, to.y - from.y) < 0.5f) continue;
            addChild(Stroke::create(from, to, kTrailWidth, colour));
            from = to;
        }
        stage::Sprite* end = stage::Sprite::create(kPointPicture);
        end->setPosition(from);
        end->setScale(0.5f);
        end->setColor({colour.r, colour.g, colour.b});
        addChild(end, 1);
    }
    for (const GhostKill& kill : trails.kills) {
        stage::Sprite* mark = stage::Sprite::create(kCentrePicture);
        mark->setName("ghost.kill");
        mark->setPosition(FieldView::toWindow(kill.at));
        mark->setScale(kKillMarkScale);
        addChild(mark, 2);
    }
}

}  // namespace zavro::editor
