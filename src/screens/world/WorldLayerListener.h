#pragma once
// WorldLayerListener: what the world list tells its scene. It has nothing
// to say yet; the scene registers so that the list knows who holds it.
// Not owned.

namespace zavro {

class WorldLayerListener {
public:
    virtual ~WorldLayerListener() = default;
};

}  // namespace zavro
