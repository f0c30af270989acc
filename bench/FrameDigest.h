#pragma once
// A digest of the picture an offscreen target holds, for a benchmark's
// label: two runs that draw the same state show the same digest, so a
// change that should keep every pixel can be checked against the figures.
#include <string>

namespace stage {
class OffscreenTarget;
}

namespace zavro::bench {

// "pixels " and eight hex digits of FNV-1a over every pixel's straight RGBA.
std::string frameDigest(const stage::OffscreenTarget& target);

}  // namespace zavro::bench
