#pragma once
// Composer: writes a mood's theme as MIDI. A theme is a row of sections of
// eight bars (the mood's form); a section and its varied repeats share a
// chord progression and a two-bar motif, a contrasting section brings its
// own. Melody, harmony, pad, bass, timpani and drums each get a track. The
// loop is the whole row: every section ends on the dominant, so the last
// bar leads back to the first, and the melody's last note steps into its
// first. The file runs a few seconds past the loop for the notes' tails;
// whoever renders it folds that tail onto the start.
#include "Midi.h"
#include "Mood.h"

namespace zavro::compose {

struct Theme {
    MidiFile midi;
    long loopTicks = 0;
};

Theme compose(const Mood& mood);

// The loop's length in samples at `rate` samples a second.
long long loopSamples(const Theme& theme, int rate);

}  // namespace zavro::compose
