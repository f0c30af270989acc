/*
 * Maps scale degrees to MIDI pitches and draws the chord roots of a section. Roots stay within
 * 0..6, while chord degrees may run past 6 and are put into their octave by scalePitch. The draws
 * come from the caller's generator, so adding, dropping or reordering one changes what the same
 * seed gives afterwards.
 */
#include "Harmony.h"

namespace zavro::compose {

namespace {

const std::vector<int>& steps(Mode mode) {
    static const std::vector<int> major{0, 2, 4, 5, 7, 9, 11};
    static const std::vector<int> minor{0, 2, 3, 5, 7, 8, 10};
    static const std::vector<int> dorian{0, 2, 3, 5, 7, 9, 10};
    static const std::vector<int> phrygian{0, 1, 3, 5, 7, 8, 10};
    static const std::vector<int> mixolydian{0, 2, 4, 5, 7, 9, 10};
    static const std::vector<int> harmonicMinor{0, 2, 3, 5, 7, 8, 11};
    switch (mode) {
        case Mode::Minor:
            return minor;
        case Mode::Dorian:
            return dorian;
        case Mode::Phrygian:
            return phrygian;
        case Mode::Mixolydian:
            return mixolydian;
        case Mode::HarmonicMinor:
            return harmonicMinor;
        case Mode::Major:
            break;
    }
    return major;
}

// Where a chord likes to go next, the first choices the likeliest.
const std::vector<int>& followers(int root) {
    // A repeated entry weighs more: after 0, the 3 fills two of five places. No row is empty,
    // since pick reads an element in any case.
    static const std::vector<std::vector<int>> table{{3, 5, 4, 1, 3}, {4, 6, 4},    {5, 3, 5}, {4, 0, 1, 4},
                                                     {0, 5, 3},       {1, 3, 4, 2}, {0, 2}};
    return table[static_cast<std::size_t>(root % 7)];
}

int next(Random& random, int root) { return random.pick(followers(root)); }

}  // namespace

int scalePitch(Mode mode, int tonic, int degree) {
    // Rounds down, not towards zero, so that step stays in 0..6: degree -1 gives octave -1 and
    // step 6, in major one semitone below the tonic.
    const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    const int step = degree - octave * 7;
    return tonic + octave * 12 + steps(mode)[static_cast<std::size_t>(step)];
}

std::vector<int> chordDegrees(int root, bool seventh) {
    std::vector<int> degrees{root, root + 2, root + 4};
    if (seventh) degrees.push_back(root + 6);
    return degrees;
}

std::vector<int> progression(Random& random, bool contrasting) {
    std::vector<int> chords(kBarsPerSection);
    chords[0] = contrasting ? (random.chance(50) ? 3 : 5) : 0;
    for (int bar = 1; bar < kBarsPerSection; ++bar) chords[bar] = next(random, chords[bar - 1]);
    chords[3] = random.chance(60) ? 4 : 3;  // the half-way rest of the phrase
    chords[6] = random.chance(50) ? 1 : 3;  // before the dominant
    chords[7] = 4;
    // Bar 4 was drawn to follow the old bar 3 and may repeat the new one. Bar 3 is now 3 or 4, so
    // neither 0 nor 5 can clash.
    if (chords[4] == chords[3]) chords[4] = contrasting ? 0 : 5;
    return chords;
}

std::vector<int> varied(Random& random, std::vector<int> chords) {
    const int bar = random.chance(50) ? 2 : 5;
    // Adding 5 instead of taking 2 away keeps the remainder from going negative: 0 becomes 5, 4
    // becomes 2.
    chords[bar] = (chords[bar] + 5) % 7;  // the relative a third below
    return chords;
}

}  // namespace zavro::compose
