/*
 * Makes autoreleased waits; copies and reverses are new objects sharing only the duration.
 */
#include "engine/actions/DelayTime.h"

namespace stage {

DelayTime* DelayTime::create(float duration) { return createAutoreleased<DelayTime>(duration); }

DelayTime* DelayTime::clone() const { return create(getDuration()); }

// Waiting is the same backwards, so nothing is negated.
DelayTime* DelayTime::reverse() const { return create(getDuration()); }

}  // namespace stage
