#include "app/DesignCanvas.h"

namespace zavro {

stage::Vec2 DesignCanvas::zeroPoint;

}  // namespace zavro
