#pragma once
// The figures of a snapshot: the walls, then the live blocks coloured by
// kind, the devils and the bullets, each as its fixtures stand in the world.
#include <vector>

#include "Figure.h"

namespace zavro {
class Box2dController;
}

namespace zavro::sim {

std::vector<Figure> worldFigures(const Box2dController& controller);

}  // namespace zavro::sim
