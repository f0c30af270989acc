#pragma once
// Clock: the wall-clock time strength regenerates by, in whole seconds since
// 1970-01-01 UTC. Tests put their own source in to move time at will.
#include <functional>

namespace zavro {

class Clock {
public:
    static long now();
    // Replaces the source; an empty function brings back the system clock.
    static void setForTesting(std::function<long()> source);
};

}  // namespace zavro
