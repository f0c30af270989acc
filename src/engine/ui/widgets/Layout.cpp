/*
 * Draws a panel's background, the colour first and the picture over it, both tinted by the
 * widget's displayed tint. With clipping on, the whole visit runs inside a world-space clip.
 */
#include "engine/ui/widgets/Layout.h"

#include <algorithm>

namespace stage::ui {

Layout* Layout::create() { return createAutoreleased<Layout>(); }

Rect Layout::clippingRect() const {
    AffineTransform t = nodeToWorldTransform();
    const Size& size = getContentSize();
    // All four corners count, since the panel may be rotated: 100 by 100 turned by 45 degrees
    // gives a box about 141 on each side.
    Vec2 corners[4] = {t.apply({0, 0}), t.apply({size.width, 0}), t.apply({0, size.height}),
                       t.apply({size.width, size.height})};
    Vec2 low = corners[0], high = corners[0];
    for (const Vec2& p : corners) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

void Layout::draw(Renderer& renderer) {
    AffineTransform toWorld = nodeToWorldTransform();
    Color4B tint = displayedTint();
    if (backgroundColor_) {
        const Color4B& c = *backgroundColor_;
        // The product is formed in int, so it cannot wrap: 128 with 128 gives 64, and 255 leaves
        // the other value unchanged.
        auto times = [](unsigned char a, unsigned char b) { return static_cast<unsigned char>(a * b / 255); };
        renderer.fillRect(toWorld, getContentSize(),
                          {times(c.r, tint.r), times(c.g, tint.g), times(c.b, tint.b), times(c.a, tint.a)});
    }
    backgroundImage_.draw(renderer, toWorld, getContentSize(), tint);
}

void Layout::visit(Renderer& renderer) {
    if (!clipping_ || !isVisible()) {
        Widget::visit(renderer);
        return;
    }
    // Each pushClip needs its popClip, or the clip would stay on for what is drawn next.
    renderer.pushClip(clippingRect());
    Widget::visit(renderer);
    renderer.popClip();
}

}  // namespace stage::ui
