/*
 * Folds a target's pixels, row by row, into one 32-bit hash and returns it as short text.
 */
#include "FrameDigest.h"

#include <cstdint>
#include <cstdio>

#include "engine/render/OffscreenTarget.h"

namespace zavro::bench {

std::string frameDigest(const stage::OffscreenTarget& target) {
    std::uint32_t hash = 2166136261u;
    auto mix = [&hash](unsigned char byte) { hash = (hash ^ byte) * 16777619u; };
    for (int y = 0; y < target.height(); ++y) {
        for (int x = 0; x < target.width(); ++x) {
            const stage::Color4B c = target.pixelAt(x, y);
            // The hash depends on byte order; the comma operator keeps it r, g, b, a.
            mix(c.r), mix(c.g), mix(c.b), mix(c.a);
        }
    }
    // Needs 16 bytes: 7 for the prefix, 8 digits and the terminator.
    char text[32];
    std::snprintf(text, sizeof text, "pixels %08x", static_cast<unsigned>(hash));
    return text;
}

}  // namespace zavro::bench
