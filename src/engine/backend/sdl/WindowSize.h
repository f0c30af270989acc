#pragma once
// WindowSize: the window's first size: the largest box of the canvas's
// aspect that fits in nine tenths of the display's usable area, never above
// the canvas itself, nor below a sixth of it; the canvas's size when the
// display's size is unknown.
#include "engine/base/Geometry.h"

namespace stage {

Size initialWindowSize(const Size& usableDisplay, const Size& canvas);

}  // namespace stage
