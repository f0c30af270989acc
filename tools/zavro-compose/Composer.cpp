/*
 * Writes a looping piece of MIDI music from a Mood. Writer::write turns the letters of the mood's
 * form into sections, drawing chords and figures once per capital letter, then sends the sections
 * in order through the writers of the parts, which add notes to their tracks. They share one
 * random generator, so the order of the calls is part of the result: a draw added or moved changes
 * what follows. The melody also carries its last degree from bar to bar and across sections.
 * loopSamples turns the finished loop's length into audio samples.
 */
#include "Composer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <string>

#include "Drums.h"
#include "Harmony.h"
#include "Random.h"

namespace zavro::compose {

namespace {

constexpr int kSlotsPerBar = 16;  // sixteenth notes in a bar of four beats
constexpr int kBeatsPerBar = 4;
constexpr long kSlotTicks = kTicksPerQuarter / 4;
constexpr long kBarTicks = kSlotTicks * kSlotsPerBar;
constexpr double kTailSeconds = 3.0;

enum Channel : int { kLead = 0, kHarmony = 1, kPad = 2, kBass = 3, kTimpani = 4 };

// Rhythms of one bar: 'x' starts a note, '-' holds it, '.' rests.
const std::vector<std::string>& rhythms(int density) {
    // hits() reads sixteen characters of a rhythm without checking its length, so a new string
    // needs exactly that many.
    static const std::vector<std::vector<std::string>> table{
        {"x-------x-------", "x-----x-x-------", "x---x---x-------", "x-----------x---", "x-------x---x---"},
        {"x---x-x-x---x---", "x-x-x---x-x-x---", "x--xx---x---x-x-", "x---x---x-x-x---", "x-x-x-x-x-------",
         "..x-x-x-x---x---"},
        {"x-xxx-x-x-xxx---", "xxx-x-x-xxx-x---", "x-x-xxx-x-x-x-x-", "x-xxx-xxx-x-x---", "xxxxx---x-x-x---"}};
    return table[static_cast<std::size_t>(std::clamp(density, 1, 3) - 1)];
}

// Rhythms that close a phrase on a long note.
const std::vector<std::string>& cadences(int density) {
    static const std::vector<std::vector<std::string>> table{
        {"x---------------", "x-------x-------"},
        {"x---x---x-------", "x-x-x---x-------", "x---x-x-x-------"},
        {"x-xxx-x-x-------", "xxx-x-x-x-------", "x-x-xxx-x-------"}};
    return table[static_cast<std::size_t>(std::clamp(density, 1, 3) - 1)];
}

struct Hit {
    int slot = 0;
    int length = 1;  // in slots
};

// A note lasts until the next character that isn't '-', at most to the bar's end:
// "x-----x-x-------" gives slot 0 for 6 slots, slot 6 for 2 and slot 8 for 8.
std::vector<Hit> hits(const std::string& rhythm) {
    std::vector<Hit> list;
    for (int slot = 0; slot < kSlotsPerBar; ++slot) {
        if (rhythm[static_cast<std::size_t>(slot)] != 'x') continue;
        int end = slot + 1;
        while (end < kSlotsPerBar && rhythm[static_cast<std::size_t>(end)] == '-') ++end;
        list.push_back({slot, end - slot});
    }
    return list;
}

// A bar of melody before it meets its chord: when the notes fall and how
// far each moves from the one before, in scale steps.
struct Figure {
    std::vector<Hit> hits;
    // One per hit. The first doesn't shape the pitch, since melodyBar places a bar's first note by
    // its chord.
    std::vector<int> moves;
};

Figure figure(Random& random, const std::string& rhythm) {
    // Repeated values act as weights: six of the eleven entries are a single step up or down, so
    // the line leans towards neighbouring notes.
    static const std::vector<int> moves{-1, 1, -1, 1, -2, 2, 0, 3, -3, 1, -1};
    Figure made{hits(rhythm), {}};
    for (std::size_t i = 0; i < made.hits.size(); ++i) made.moves.push_back(random.pick(moves));
    return made;
}

// Works on a copy, so the material's own figure stays as it was. The rhythm is kept; moves of 2,
// -1 become -2, 1.
Figure inverted(Figure shape) {
    for (int& move : shape.moves) move = -move;
    return shape;
}

// What a section and its varied repeats share.
struct Material {
    std::vector<int> chords;
    Figure motif, answer, development;
    std::string cadence;
};

Material material(Random& random, const Mood& mood, bool contrasting) {
    Material made;
    made.chords = progression(random, contrasting);
    made.motif = figure(random, random.pick(rhythms(mood.density)));
    made.answer = figure(random, random.pick(rhythms(mood.density)));
    made.development = figure(random, random.pick(rhythms(mood.density)));
    made.cadence = random.pick(cadences(mood.density));
    return made;
}

// First also covers a capital letter that comes back, which plays its material's chords unvaried.
enum class Kind { First, Repeat, Breakdown };

struct Section {
    const Material* material = nullptr;
    std::vector<int> chords;  // the material's, or a varied copy
    Kind kind = Kind::First;
    char letter = 'A';
    long startTick = 0;
};

class Writer {
public:
    // Only the seed sets the generator, and the unsigned product may wrap without harm. The mood
    // is held by reference and must outlive the Writer.
    explicit Writer(const Mood& mood) : mood_(mood), random_(mood.seed * 7919ULL + 17) {}

    Theme write();

private:
    void setUp(MidiTrack& track, int channel, const Instrument& instrument);
    void melodyBar(const Section& section, int bar, const Figure& shape, int octave, int velocity);
    void melody(const Section& section);
    void harmony(const Section& section);
    void pad(const Section& section);
    void bass(const Section& section);
    void timpani(const Section& section);
    void drums(const Section& section, bool first);

    int nearestChordDegree(int degree, int root) const;
    int voiced(int degree, int low) const;

    const Mood& mood_;
    Random random_;
    MidiTrack lead_{"melody", {}}, harmony_{"harmony", {}}, pad_{"pad", {}}, bass_{"bass", {}}, timpani_{"timpani", {}},
        drums_{"drums", {}};
    int lastDegree_ = 2;      // the melody's last scale degree
    // -100 lies far outside the degrees melodyBar can reach, so it can stand for "not yet
    // written".
    int firstDegree_ = -100;  // the loop's first melody note, once written
    bool closing_ = false;    // writing the loop's last section
};

// Tries the chord's tones in five octaves and keeps the closest. With tones 0, 2 and 4, degree 6
// gives 7; degree 3 lies as close to 2 as to 4 and gives 2, because a tie keeps the earlier find.
int Writer::nearestChordDegree(int degree, int root) const {
    int best = degree;
    int distance = 100;
    for (int tone : chordDegrees(root, false)) {
        for (int octave = -2; octave <= 2; ++octave) {
            const int candidate = tone + octave * 7;
            if (std::abs(candidate - degree) < distance) {
                distance = std::abs(candidate - degree);
                best = candidate;
            }
        }
    }
    return best;
}

// The pitch of a degree moved by octaves to lie at or above `low`.
int Writer::voiced(int degree, int low) const {
    // The loops leave the pitch within the twelve semitones from low: with low 50, 72 becomes 60
    // and 47 becomes 59. Tones voiced with the same low therefore share one octave, and a higher
    // degree may end up below a lower one.
    int pitch = scalePitch(mood_.mode, mood_.tonic, degree);
    while (pitch < low) pitch += 12;
    while (pitch >= low + 12) pitch -= 12;
    return pitch;
}

void Writer::setUp(MidiTrack& track, int channel, const Instrument& instrument) {
    // General MIDI keeps the drum channel for percussion, so it gets no program change. The
    // controllers that follow are volume, pan, reverb and chorus.
    if (channel != kDrumChannel) track.program(channel, instrument.program);
    track.control(channel, 0, 7, instrument.volume);
    track.control(channel, 0, 10, instrument.pan);
    track.control(channel, 0, 91, instrument.reverb);
    track.control(channel, 0, 93, 10);
}

// Turns a figure into notes over the bar's chord. The first note is the chord tone nearest to the
// last note written; the others add their move to the note before. This joins bars smoothly across
// chord changes, but it means that bars must be written in playing order.
void Writer::melodyBar(const Section& section, int bar, const Figure& shape, int octave, int velocity) {
    const int root = section.chords[static_cast<std::size_t>(bar)];
    const long barTick = section.startTick + bar * kBarTicks;
    for (std::size_t i = 0; i < shape.hits.size(); ++i) {
        const Hit& hit = shape.hits[i];
        int degree = i == 0 ? nearestChordDegree(lastDegree_, root) : lastDegree_ + shape.moves[i];
        // Slots 0 and 8, the first and third beats, are pulled to a chord tone so that the harmony
        // stays audible; notes between them may leave the chord.
        if (hit.slot % 8 == 0) degree = nearestChordDegree(degree, root);
        // Keep the tune singable: bounce back from the ends of its range.
        if (degree > 9) degree -= 2;
        // The ends of the range give way a little: off those beats, a leap of 3 from 9 gives 12
        // and comes back to 10, not to 9.
        if (degree < -2) degree += 2;
        // The loop's last note steps into its first from a step above.
        if (closing_ && bar == kBarsPerSection - 1 && i + 1 == shape.hits.size()) degree = firstDegree_ + 1;
        // The degree is stored without the octave shift, so a lifted bar doesn't drag the
        // following ones up.
        lastDegree_ = degree;
        if (firstDegree_ == -100) firstDegree_ = degree;
        const int pitch = scalePitch(mood_.mode, mood_.tonic, degree) + octave * 12;
        const int accent = hit.slot == 0 ? 10 : (hit.slot % 4 == 0 ? 4 : 0);
        const long tick = barTick + hit.slot * kSlotTicks;
        lead_.note(kLead, tick, hit.length * kSlotTicks - 12, pitch, velocity + accent + random_.between(-4, 4));
    }
}

void Writer::melody(const Section& section) {
    const Material& m = *section.material;
    const int base = section.kind == Kind::Breakdown ? 70 : (std::isupper(section.letter) ? 84 : 90);
    if (section.kind == Kind::Breakdown) {
        // One long chord tone every other bar: room to breathe.
        Figure held{{{0, 12}}, {0}};
        for (int bar = 0; bar < kBarsPerSection; bar += 2) melodyBar(section, bar, held, 0, base);
        return;
    }
    const bool repeat = section.kind == Kind::Repeat;
    // Must be read before the first bar changes lastDegree_. A repeat that starts from a low note
    // plays bars 4 and 5 an octave higher, unless the density is 3 or more.
    const int lift = repeat && lastDegree_ < 4 && mood_.density < 3 ? 1 : 0;
    melodyBar(section, 0, m.motif, 0, base);
    melodyBar(section, 1, m.answer, 0, base);
    melodyBar(section, 2, m.motif, 0, base);
    // The cadence gets fresh moves here, so phrase endings can differ even when the material
    // returns.
    melodyBar(section, 3, figure(random_, m.cadence), 0, base - 4);
    melodyBar(section, 4, repeat ? inverted(m.motif) : m.motif, lift, base + 4);
    melodyBar(section, 5, repeat ? inverted(m.development) : m.development, lift, base + 4);
    melodyBar(section, 6, m.motif, 0, base);
    melodyBar(section, 7, figure(random_, m.cadence), 0, base - 6);
}

void Writer::harmony(const Section& section) {
    HarmonyStyle style = mood_.harmonyStyle;
    if (section.kind == Kind::Repeat)
        style = style == HarmonyStyle::Arpeggio ? HarmonyStyle::Stabs : HarmonyStyle::Arpeggio;
    if (section.kind == Kind::Breakdown) style = HarmonyStyle::Pad;
    const int low = mood_.tonic - 10;
    for (int bar = 0; bar < kBarsPerSection; ++bar) {
        const std::vector<int> chord = chordDegrees(section.chords[static_cast<std::size_t>(bar)], mood_.sevenths);
        const long barTick = section.startTick + bar * kBarTicks;
        if (style == HarmonyStyle::Pad) {
            for (int degree : chord) harmony_.note(kHarmony, barTick, kBarTicks - 20, voiced(degree, low), 62);
        } else if (style == HarmonyStyle::Stabs) {
            static const int slots[] = {0, 6, 12};
            for (int slot : slots) {
                for (int degree : chord)
                    harmony_.note(kHarmony, barTick + slot * kSlotTicks, 2 * kSlotTicks, voiced(degree, low),
                                  (slot == 0 ? 80 : 70) + random_.between(-3, 3));
            }
        } else {
            // Up the chord and back in eighths, an octave spread.
            static const int order[] = {0, 1, 2, 3, 4, 3, 2, 1};
            for (int step = 0; step < 8; ++step) {
                const int index = order[step];
                const int size = static_cast<int>(chord.size());
                // Indexes past the chord's size start it again seven degrees up: with three tones,
                // index 4 is tone 1 plus 7.
                const int degree = chord[static_cast<std::size_t>(index % size)] + (index / size) * 7;
                // voiced() would fold an octave away, so it gets the degree without it and twelve
                // semitones are added afterwards. Notes three slots long start every two slots, so
                // they overlap.
                harmony_.note(kHarmony, barTick + step * 2 * kSlotTicks, 3 * kSlotTicks,
                              voiced(degree % 7, low) + (degree >= 7 ? 12 : 0),
                              (step == 0 ? 74 : 64) + random_.between(-3, 3));
            }
        }
    }
}

void Writer::pad(const Section& section) {
    // A negative program means that the mood has no pad; write() then also leaves out its setup
    // and track.
    if (mood_.pad.program < 0) return;
    const int low = mood_.tonic - 17;
    for (int bar = 0; bar < kBarsPerSection; ++bar) {
        const long barTick = section.startTick + bar * kBarTicks;
        for (int degree : chordDegrees(section.chords[static_cast<std::size_t>(bar)], false))
            pad_.note(kPad, barTick, kBarTicks - 10, voiced(degree, low), section.kind == Kind::Breakdown ? 72 : 58);
    }
}

void Writer::bass(const Section& section) {
    const int low = mood_.tonic - 30;
    const auto& chords = section.chords;
    for (int bar = 0; bar < kBarsPerSection; ++bar) {
        const int root = chords[static_cast<std::size_t>(bar)];
        // The last bar looks round to this section's own first chord, which keeps the index in
        // range.
        const int next = chords[static_cast<std::size_t>((bar + 1) % kBarsPerSection)];
        const long barTick = section.startTick + bar * kBarTicks;
        const int rootPitch = voiced(root, low);
        const int fifth = voiced(root + 4, low);
        BassStyle style = section.kind == Kind::Breakdown ? BassStyle::Held : mood_.bassStyle;
        switch (style) {
            case BassStyle::Held:
                bass_.note(kBass, barTick, kBarTicks / 2 + kBarTicks / 4, rootPitch, 92);
                bass_.note(kBass, barTick + 3 * kBarTicks / 4, kBarTicks / 4 - 10, fifth, 78);
                break;
            case BassStyle::Pulse:
                for (int eighth = 0; eighth < 8; ++eighth) {
                    // The last eighth leads to the next root from a semitone below or, with the 3
                    // added, from two semitones above.
                    const int pitch = eighth == 7 ? voiced(next, low) - 1 + (random_.chance(50) ? 0 : 3)
                                                  : (eighth == 6 ? fifth : rootPitch);
                    bass_.note(kBass, barTick + eighth * 2 * kSlotTicks, 2 * kSlotTicks - 30, pitch,
                               eighth % 2 ? 76 : 90);
                }
                break;
            case BassStyle::Walk: {
                const int third = voiced(root + 2, low);
                const int approach = voiced(next, low) + (random_.chance(50) ? 1 : -1);
                const int line[] = {rootPitch, third, fifth, approach};
                for (int beat = 0; beat < kBeatsPerBar; ++beat)
                    bass_.note(kBass, barTick + beat * kTicksPerQuarter, kTicksPerQuarter - 40, line[beat],
                               beat == 0 ? 94 : 82);
                break;
            }
            case BassStyle::Octaves:
                for (int eighth = 0; eighth < 8; ++eighth)
                    bass_.note(kBass, barTick + eighth * 2 * kSlotTicks, 2 * kSlotTicks - 40,
                               rootPitch + (eighth % 2) * 12, eighth % 2 ? 80 : 96);
                break;
        }
    }
}

void Writer::timpani(const Section& section) {
    if (mood_.timpani.program < 0) return;
    const int low = mood_.tonic - 26;
    for (int bar = 0; bar < kBarsPerSection; ++bar) {
        const long barTick = section.startTick + bar * kBarTicks;
        const int root = voiced(section.chords[static_cast<std::size_t>(bar)], low);
        // The last bar's eight strokes rise from 60 at slot 8 to 60 + 7 * 7 = 109 at slot 15.
        if (bar == kBarsPerSection - 1) {
            // A roll that swells into the next section.
            for (int slot = 8; slot < kSlotsPerBar; ++slot)
                timpani_.note(kTimpani, barTick + slot * kSlotTicks, kSlotTicks, root, 60 + (slot - 8) * 7);
        } else {
            timpani_.note(kTimpani, barTick, kTicksPerQuarter, root, 96);
            if (bar % 2 == 1)
                timpani_.note(kTimpani, barTick + 2 * kTicksPerQuarter, kTicksPerQuarter,
                              voiced(section.chords[static_cast<std::size_t>(bar)] + 4, low), 80);
        }
    }
}

void Writer::drums(const Section& section, bool first) {
    // The kind decides before the letter: a repeated 'a' is Busy, while 'A', or an 'a' heard
    // first, is Main.
    const DrumKit kit = drumKit(mood_.drums, section.kind == Kind::Breakdown       ? DrumPart::Breakdown
                                             : section.kind == Kind::Repeat        ? DrumPart::Busy
                                             : std::toupper(section.letter) == 'A' ? DrumPart::Main
                                                                                   : DrumPart::Contrast);
    for (int bar = 0; bar < kBarsPerSection; ++bar) {
        const long barTick = section.startTick + bar * kBarTicks;
        const bool fill = bar == kBarsPerSection - 1;
        for (const DrumLine& line : kit.lines) {
            for (int slot = 0; slot < kSlotsPerBar; ++slot) {
                // The last beat of the section belongs to the fill; a kit without one plays its
                // patterns through.
                if (fill && slot >= 12 && !kit.fill.empty()) continue;
                if (line.pattern[static_cast<std::size_t>(slot)] != 'x') continue;
                const int accent = slot == 0 ? 10 : (slot % 4 == 0 ? 5 : 0);
                drums_.note(kDrumChannel, barTick + slot * kSlotTicks, kSlotTicks, line.key,
                            line.velocity + accent + random_.between(-5, 5));
            }
        }
        if (fill) {
            // Four strokes take slots 12 to 15, at 78, 84, 90 and 96; a longer fill would run past
            // the section.
            for (std::size_t i = 0; i < kit.fill.size(); ++i)
                drums_.note(kDrumChannel, barTick + (12 + static_cast<long>(i)) * kSlotTicks, kSlotTicks, kit.fill[i],
                            78 + static_cast<int>(i) * 6);
        }
    }
    if (kit.mark > 0) drums_.note(kDrumChannel, section.startTick, 2 * kTicksPerQuarter, kit.mark, first ? 80 : 96);
}

Theme Writer::write() {
    // Sections point into this map. A std::map leaves its elements in place while others are
    // added, which a growing vector would not.
    std::map<char, Material> materials;
    std::vector<Section> sections;
    long tick = 0;
    for (char letter : mood_.form) {
        const char capital = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
        auto known = materials.find(capital);
        const bool repeat = known != materials.end();
        // In the form "AaBa", A and B draw material, B's as contrasting, and both small letters
        // reuse A's as repeats.
        if (!repeat) known = materials.emplace(capital, material(random_, mood_, capital != 'A')).first;
        Kind kind = capital == 'C'
                        ? Kind::Breakdown
                        : (repeat && std::islower(static_cast<unsigned char>(letter)) ? Kind::Repeat : Kind::First);
        std::vector<int> chords = known->second.chords;
        // Varies the copy, so a later section with this letter starts from the plain chords again.
        if (kind == Kind::Repeat) chords = varied(random_, chords);
        sections.push_back({&known->second, chords, kind, letter, tick});
        tick += kBarsPerSection * kBarTicks;
    }
    setUp(lead_, kLead, mood_.lead);
    setUp(harmony_, kHarmony, mood_.harmony);
    if (mood_.pad.program >= 0) setUp(pad_, kPad, mood_.pad);
    setUp(bass_, kBass, mood_.bass);
    if (mood_.timpani.program >= 0) setUp(timpani_, kTimpani, mood_.timpani);
    setUp(drums_, kDrumChannel, {0, mood_.drumVolume, 64, 30});
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const Section& section = sections[i];
        // Has to be set before melody(), which bends the loop's last note by it.
        closing_ = i + 1 == sections.size();
        melody(section);
        harmony(section);
        pad(section);
        bass(section);
        timpani(section);
        drums(section, i == 0);
    }

    Theme theme;
    theme.loopTicks = tick;
    theme.midi.microsecondsPerQuarter = static_cast<int>(std::lround(60e6 / mood_.tempo));
    theme.midi.beatsPerBar = kBeatsPerBar;
    // Rounded up to whole quarters: at tempo 130 a quarter lasts 461538 microseconds, so three
    // seconds are just over 6.5 quarters and become 7.
    const long tailTicks =
        static_cast<long>(std::ceil(kTailSeconds * 1e6 / theme.midi.microsecondsPerQuarter)) * kTicksPerQuarter;
    theme.midi.endTick = tick + tailTicks;
    theme.midi.tracks = {lead_, harmony_, bass_, drums_};
    if (mood_.pad.program >= 0) theme.midi.tracks.push_back(pad_);
    if (mood_.timpani.program >= 0) theme.midi.tracks.push_back(timpani_);
    return theme;
}

}  // namespace

Theme compose(const Mood& mood) { return Writer(mood).write(); }

// Rounds to the nearest sample and leaves the tail out. Thirty-two quarters at tempo 120 last
// 16000000 microseconds, which is 705600 samples at 44100 Hz. The product before the division is
// far beyond 32 bits, hence the long long.
long long loopSamples(const Theme& theme, int rate) {
    const long long micros =
        static_cast<long long>(theme.loopTicks) * theme.midi.microsecondsPerQuarter / kTicksPerQuarter;
    return (micros * rate + 500000) / 1000000;
}

}  // namespace zavro::compose
