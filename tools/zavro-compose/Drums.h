#pragma once
// Drums: the General MIDI percussion of a drum style, one bar of sixteenths
// a line, in four parts: the main groove, a busier one for varied repeats,
// a contrasting one and a sparse one for a breakdown.
#include <string>
#include <vector>

#include "Mood.h"

namespace zavro::compose {

enum class DrumPart { Main, Busy, Contrast, Breakdown };

struct DrumLine {
    int key = 36;         // General MIDI percussion key
    std::string pattern;  // 16 characters, 'x' strikes
    int velocity = 80;
};

struct DrumKit {
    std::vector<DrumLine> lines;
    std::vector<int> fill;  // keys struck on the last beat of a section's last bar instead of the groove
    int mark = 0;           // key struck at the start of a section, 0 for none
};

DrumKit drumKit(DrumStyle style, DrumPart part);

}  // namespace zavro::compose
