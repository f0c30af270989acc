#pragma once
// Layer: a full-window node placed by its origin, the usual parent of a
// screen's content. ColorLayer fills its content rectangle with a colour.
#include "engine/scene/Node.h"

namespace stage {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

class ColorLayer : public Layer {
public:
    static ColorLayer* create(const Color4B& color);
    static ColorLayer* create(const Color4B& color, float width, float height);
    bool init() override { return init(Color4B{0, 0, 0, 0}); }
    bool init(const Color4B& color);
    bool init(const Color4B& color, float width, float height);
    void draw(Renderer& renderer) override;
};

}  // namespace stage
