#pragma once
// Renderer: what a drawing backend offers the nodes. The headless backend
// has none and draws nothing; nodes describe themselves in world space.
#include "engine/base/Geometry.h"

namespace stage {

class Renderer {
public:
    virtual ~Renderer() = default;
    // The rectangle (0, 0, size) of a node's space, mapped by toWorld.
    virtual void fillRect(const AffineTransform& toWorld, const Size& size, const Color4B& color) = 0;
};

}  // namespace stage
