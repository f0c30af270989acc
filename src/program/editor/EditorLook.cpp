/*
 * Makes the nodes the editor's screens are built from: outlined labels, titled cards and straight
 * strokes. A stroke is a rotated node filled as one rectangle, and a rectangle's outline is four
 * such strokes under one parent, so it moves and goes away as one.
 */
#include "program/editor/EditorLook.h"

#include <cmath>

#include "engine/scene/Renderer.h"
#include "engine/sprites/Sprite.h"

namespace zavro::editor {

namespace {

constexpr float kTitleSize = 26;
// The header band's centre, from the card's top.
constexpr float kTitleDrop = 50;

}  // namespace

stage::Label* outlinedLabel(const std::string& words, float size, const stage::Vec2& at, const stage::Color3B& colour,
                            stage::Vec2 anchor) {
    stage::Label* label = stage::Label::create(words, size);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    label->setColor(colour);
    label->enableOutline(kOutline, size >= 24 ? 3 : 2);
    return label;
}

stage::Node* sideCard(const std::string& title, float left) {
    stage::Node* card = stage::Node::create();
    card->setPosition({left, 0});
    card->setContentSize({kCardWidth, kCardHeight});
    stage::Sprite* back = stage::Sprite::create(kSideCardPicture);
    back->setAnchorPoint({0, 0});
    back->setPosition({0, 8});
    card->addChild(back);
    // The picture stands 8 above the card's origin, so the title counts from there too: 8 + 944 -
    // 50 puts it at height 902.
    card->addChild(outlinedLabel(title, kTitleSize, {kCardWidth / 2, 8 + kCardHeight - kTitleDrop}, kWhite, {0.5f, 0.5f}));
    return card;
}

Stroke* Stroke::create(const stage::Vec2& from, const stage::Vec2& to, float width, const stage::Color4B& colour) {
    Stroke* stroke = stage::createAutoreleased<Stroke>();
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    stroke->setContentSize({std::hypot(dx, dy), width});
    // Anchored at the middle of its left end, the stroke turns about `from` and its width spreads
    // evenly to both sides of the line. From (0, 0) to (0, 10) the angle is 90 degrees, so the
    // rotation is -90.
    stroke->setAnchorPoint({0, 0.5f});
    stroke->setPosition(from);
    // Node rotation turns clockwise; the stroke's angle is counted the other way.
    stroke->setRotation(-std::atan2(dy, dx) * 180.0f / static_cast<float>(M_PI));
    stroke->colour_ = colour;
    return stroke;
}

void Stroke::draw(stage::Renderer& renderer) {
    // The colour's alpha is scaled by the node's displayed opacity: 230 at opacity 128 draws with
    // 115.
    renderer.fillRect(nodeToWorldTransform(), getContentSize(),
                      {colour_.r, colour_.g, colour_.b, static_cast<unsigned char>(colour_.a * getDisplayedOpacity() / 255)});
}

stage::Node* outlineOf(const stage::Rect& rect, float width, const stage::Color4B& colour) {
    stage::Node* outline = stage::Node::create();
    const float h = width / 2;
    const float left = rect.origin.x - h;
    const float right = rect.origin.x + rect.size.width + h;
    const float bottom = rect.origin.y - h;
    const float top = rect.origin.y + rect.size.height + h;
    // The level strokes run half a width further at both ends to fill the corners. For a side from
    // 0 to 100 and width 4, the upright strokes are centred on -2 and 102, and the level ones
    // reach from -4 to 104.
    outline->addChild(Stroke::create({left - h, bottom}, {right + h, bottom}, width, colour));
    outline->addChild(Stroke::create({left - h, top}, {right + h, top}, width, colour));
    outline->addChild(Stroke::create({left, bottom}, {left, top}, width, colour));
    outline->addChild(Stroke::create({right, bottom}, {right, top}, width, colour));
    return outline;
}

}  // namespace zavro::editor
