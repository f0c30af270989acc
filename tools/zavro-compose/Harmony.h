#pragma once
// Harmony: scales of the modes, chords on their degrees and the chord
// progressions of a theme's sections, one chord a bar.
#include <vector>

#include "Mood.h"
#include "Random.h"

namespace zavro::compose {

constexpr int kBarsPerSection = 8;

// The pitch of a scale degree (0 = the tonic, 7 = an octave up, negative
// below) in the mode built on `tonic`.
int scalePitch(Mode mode, int tonic, int degree);

// The degrees of the chord on `root`: a triad, or a seventh chord.
std::vector<int> chordDegrees(int root, bool seventh);

// Eight chord roots (scale degrees 0..6). A first section opens on the
// tonic, a contrasting one on the subdominant or the submediant; every
// section closes on the dominant, which leads into whatever comes next,
// the loop's first bar included.
std::vector<int> progression(Random& random, bool contrasting);

// The same progression with one inner chord swapped for a relative, for a
// varied repeat.
std::vector<int> varied(Random& random, std::vector<int> chords);

}  // namespace zavro::compose
