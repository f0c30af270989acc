/*
 * Holds the base groove of each drum style as a table and derives from it the kit for one part of
 * a theme. drumKit takes a fresh copy from groove and edits only its lines, so the fill and the
 * section mark are the same in all four parts. Nothing is random or kept between calls: style and
 * part alone decide the result.
 */
#include "Drums.h"

namespace zavro::compose {

namespace {

// Unscoped, so that the keys convert to int in the lines, the fill and the mark without casts.
enum Key : int {
    kKick = 36,
    kSideStick = 37,
    kSnare = 38,
    kClap = 39,
    kLowFloorTom = 41,
    kClosedHat = 42,
    kHighFloorTom = 43,
    kPedalHat = 44,
    kLowTom = 45,
    kOpenHat = 46,
    kMidTom = 47,
    kHighTom = 50,
    kCrash = 49,
    kRide = 51,
    kRideBell = 53,
    kTambourine = 54,
    kLowBongo = 61,
    kHighBongo = 60,
    kLowConga = 64,
    kOpenConga = 63,
    kCabasa = 69,
    kShaker = 70,
    kClaves = 75,
    kHighWoodBlock = 76,
    kLowWoodBlock = 77,
    kOpenTriangle = 81,
};

// A row reads key, pattern, velocity; after the rows come the fill and the mark. Four characters
// make a beat: the Pop kick strikes at 0, 8 and 10, which is on beats one and three and half a
// beat after three.
DrumKit groove(DrumStyle style) {
    switch (style) {
        case DrumStyle::Pop:
            return {{{kKick, "x.......x.x.....", 92},
                     {kSnare, "....x.......x...", 84},
                     {kClosedHat, "x.x.x.x.x.x.x.x.", 60}},
                    {kHighTom, kHighTom, kMidTom, kLowTom},
                    kCrash};
        case DrumStyle::Forest:
            return {{{kLowConga, "x......x..x.....", 78},
                     {kHighBongo, "....x.......x..x", 62},
                     {kShaker, "x.xxx.xxx.xxx.xx", 42}},
                    {kOpenConga, kHighBongo, kLowBongo, kLowConga},
                    kOpenTriangle};
        case DrumStyle::Clock:
            return {{{kHighWoodBlock, "x...x...x...x...", 58},
                     {kLowWoodBlock, "..x...x...x...x.", 48},
                     {kKick, "x.......x.......", 60}},
                    {kClaves, kClaves, kHighWoodBlock, kLowWoodBlock},
                    kOpenTriangle};
        case DrumStyle::Volcano:
            return {{{kKick, "x..x..x.x..x..x.", 100},
                     {kSnare, "....x.......x...", 92},
                     {kLowFloorTom, "x...x..xx...x.x.", 76},
                     {kClosedHat, "x.x.x.x.x.x.x.x.", 64}},
                    {kHighTom, kMidTom, kLowTom, kLowFloorTom},
                    kCrash};
        // The one style with an empty fill, so whoever reads the fill has to check its size before
        // indexing it.
        case DrumStyle::Deep:
            return {{{kRideBell, "x.......x.......", 48},
                     {kKick, "x.........x.....", 64},
                     {kShaker, "..x...x...x...x.", 32}},
                    {},
                    kRideBell};
        case DrumStyle::March:
            return {{{kSnare, "x..xx.x.x..xx.xx", 70},
                     {kKick, "x.......x.......", 90},
                     {kPedalHat, "....x.......x...", 50}},
                    {kSnare, kSnare, kSnare, kSnare},
                    kCrash};
        case DrumStyle::Adventure:
            return {{{kKick, "x.....x.x.......", 88},
                     {kSnare, "....x.......x...", 78},
                     {kShaker, "xxxxxxxxxxxxxxxx", 40},
                     {kTambourine, "....x.......x...", 46}},
                    {kHighTom, kMidTom, kLowTom, kHighFloorTom},
                    kCrash};
        case DrumStyle::Cinematic:
            return {{{kLowFloorTom, "x.........x.....", 84},
                     {kHighFloorTom, "......x.......x.", 62},
                     {kCabasa, "..x...x...x...x.", 34}},
                    {kLowTom, kLowTom, kLowFloorTom, kLowFloorTom},
                    kCrash};
    }
    // Reached only by a value outside the enum: a kit without lines, fill or mark.
    return {};
}

}  // namespace

DrumKit drumKit(DrumStyle style, DrumPart part) {
    DrumKit kit = groove(style);
    switch (part) {
        case DrumPart::Main:
            break;
        case DrumPart::Busy:
            // An off-beat lift on top of the groove.
            kit.lines.push_back({style == DrumStyle::Deep ? kShaker : kOpenHat, "..x...x...x...x.", 44});
            // The clap falls on the same two beats as the snare of these styles and thickens it.
            if (style == DrumStyle::Pop || style == DrumStyle::Volcano)
                kit.lines.push_back({kClap, "....x.......x...", 60});
            break;
        case DrumPart::Contrast:
            // The time moves to the ride or a side stick: the same pulse, another colour.
            for (DrumLine& line : kit.lines) {
                if (line.key == kClosedHat || line.key == kShaker) line.key = kRide;
                // Only keys change; patterns and velocities stay. Clock, March and Cinematic have
                // nothing to swap, so their contrasting kit equals the main one.
                if (line.key == kSnare && style != DrumStyle::March) line.key = kSideStick;
            }
            break;
        case DrumPart::Breakdown:
            // Replaces the whole list, so a style without a kick, such as Forest, gets one here.
            kit.lines = {{kKick, "x.......x.......", 80}, {kShaker, "..x...x...x...x.", 36}};
            break;
    }
    return kit;
}

}  // namespace zavro::compose
