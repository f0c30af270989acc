/*
 * Builds the fixed list of moods once and hands out references into it. Each mood starts from the
 * defaults in its struct and sets only what differs, so a field not named here keeps its default.
 * The order of the push_back calls is the order in which callers see the themes, and findMood
 * looks them up by exact name.
 */
#include "Mood.h"

namespace zavro::compose {

namespace {

// General MIDI programs (numbered from 0) of the instruments used below.
enum Program : int {
    // Program 0 is an instrument like the others. Only a number below 0 leaves a part out, so a
    // test for zero would silence the menu's piano.
    kPiano = 0,
    kCelesta = 8,
    kVibraphone = 11,
    kMarimba = 12,
    kHarpsichord = 6,
    kChurchOrgan = 19,
    kNylonGuitar = 24,
    kAcousticBass = 32,
    kFingerBass = 33,
    kSynthBass = 38,
    kContrabass = 43,
    kPizzicato = 45,
    kHarp = 46,
    kTimpani = 47,
    kStrings = 48,
    kSlowStrings = 49,
    kChoir = 52,
    kFrenchHorn = 60,
    kBrass = 61,
    kOboe = 68,
    kBassoon = 70,
    kClarinet = 71,
    kFlute = 73,
    kSawLead = 81,
    kWarmPad = 89,
    kPolySynth = 90,
    kSpacePad = 91,
};

// Names must stay distinct, since findMood returns the first match and a second mood of the same
// name could not be reached.
std::vector<Mood> makeMoods() {
    std::vector<Mood> list;

    Mood menu;  // bright and bouncy: the game's front door
    menu.name = "main_scene";
    menu.seed = 101;
    menu.tonic = 67;  // G
    menu.mode = Mode::Major;
    menu.tempo = 116;
    // Five sections of eight bars make 40 bars or 160 quarter notes, about 83 seconds at tempo
    // 116.
    menu.form = "AaBbA";
    menu.density = 3;
    // The values are program, volume, pan and reverb, in the order of the struct's fields;
    // swapping two of them still compiles.
    menu.lead = {kMarimba, 110, 58, 30};
    menu.harmony = {kPiano, 70, 80, 35};
    menu.pad = {kStrings, 55, 48, 60};
    menu.bass = {kFingerBass, 100, 64, 10};
    menu.harmonyStyle = HarmonyStyle::Stabs;
    menu.bassStyle = BassStyle::Pulse;
    menu.drums = DrumStyle::Pop;
    list.push_back(menu);

    Mood map;  // setting out: a light march over open country
    map.name = "world_scene";
    map.seed = 202;
    map.tonic = 62;  // D
    // The seventh degree lies 10 semitones up, a C over D, so the dominant triad that closes a
    // section is minor: A, C, E.
    map.mode = Mode::Mixolydian;
    map.tempo = 100;
    map.form = "AaBa";
    map.density = 2;
    map.lead = {kClarinet, 105, 52, 45};
    map.harmony = {kHarp, 80, 84, 50};
    map.pad = {kFrenchHorn, 60, 40, 60};
    map.bass = {kAcousticBass, 100, 64, 15};
    map.harmonyStyle = HarmonyStyle::Arpeggio;
    map.bassStyle = BassStyle::Walk;
    map.drums = DrumStyle::Adventure;
    list.push_back(map);

    Mood opening;  // the story begins: slow strings and timpani
    opening.name = "opening";
    opening.seed = 303;
    opening.tonic = 69;  // A
    opening.mode = Mode::Minor;
    opening.tempo = 80;
    opening.form = "ABa";
    opening.density = 1;
    opening.sevenths = true;
    opening.lead = {kStrings, 105, 60, 70};
    opening.harmony = {kHarp, 75, 90, 60};
    opening.pad = {kChoir, 60, 40, 80};
    opening.bass = {kContrabass, 95, 64, 40};
    // Only this mood and the castle set timpani; in the others the part keeps program -1 and stays
    // out.
    opening.timpani = {kTimpani, 90, 64, 50};
    opening.harmonyStyle = HarmonyStyle::Arpeggio;
    opening.bassStyle = BassStyle::Held;
    opening.drums = DrumStyle::Cinematic;
    opening.drumVolume = 80;
    list.push_back(opening);

    Mood forest;  // forest at dusk: a flute over a nylon guitar, hand drums
    forest.name = "stage-1";
    forest.seed = 1101;
    forest.tonic = 64;  // E
    // The sixth degree lies 9 semitones up instead of minor's 8, which makes the chord on the
    // fourth degree major: A, C sharp, E.
    forest.mode = Mode::Dorian;
    forest.tempo = 88;
    forest.form = "AaBa";
    forest.density = 2;
    forest.lead = {kFlute, 105, 56, 55};
    forest.harmony = {kNylonGuitar, 85, 80, 40};
    forest.pad = {kWarmPad, 50, 40, 70};
    forest.bass = {kAcousticBass, 95, 64, 20};
    forest.harmonyStyle = HarmonyStyle::Arpeggio;
    forest.bassStyle = BassStyle::Held;
    forest.drums = DrumStyle::Forest;
    forest.drumVolume = 80;
    list.push_back(forest);

    Mood library;  // the library: celesta and harpsichord, a clock ticking
    library.name = "stage-2";
    library.seed = 2202;
    library.tonic = 65;  // F
    library.mode = Mode::Major;
    library.tempo = 96;
    library.form = "AaBa";
    library.density = 2;
    library.sevenths = true;
    library.lead = {kCelesta, 110, 70, 45};
    library.harmony = {kHarpsichord, 75, 50, 35};
    library.pad = {kSlowStrings, 45, 64, 60};
    library.bass = {kPizzicato, 100, 64, 30};
    library.harmonyStyle = HarmonyStyle::Arpeggio;
    library.bassStyle = BassStyle::Walk;
    library.drums = DrumStyle::Clock;
    library.drumVolume = 75;
    list.push_back(library);

    Mood volcano;  // the volcano: driving saw lead, brass stabs, toms
    volcano.name = "stage-3";
    volcano.seed = 3303;
    volcano.tonic = 64;  // E
    // The second degree is a single semitone above the tonic, F over E, and the closing triad on
    // the fifth degree becomes diminished: B, D, F.
    volcano.mode = Mode::Phrygian;
    volcano.tempo = 132;
    // The only form with a third section of its own. It ends on a varied A, so the loop goes from
    // there back to the plain one.
    volcano.form = "AaBbCa";
    volcano.density = 3;
    volcano.lead = {kSawLead, 90, 60, 30};
    volcano.harmony = {kBrass, 85, 74, 40};
    volcano.pad = {kPolySynth, 50, 50, 40};
    volcano.bass = {kSynthBass, 105, 64, 10};
    volcano.harmonyStyle = HarmonyStyle::Stabs;
    volcano.bassStyle = BassStyle::Octaves;
    volcano.drums = DrumStyle::Volcano;
    volcano.drumVolume = 100;
    list.push_back(volcano);

    Mood sea;  // the deep sea: slow vibraphone in a wide pad, bells far off
    sea.name = "stage-4";
    sea.seed = 4404;
    sea.tonic = 62;  // D
    sea.mode = Mode::Minor;
    sea.tempo = 72;
    sea.form = "ABa";
    sea.density = 1;
    sea.sevenths = true;
    // Lead, harmony and pad have the highest reverb sends in the list; the bass gets less.
    sea.lead = {kVibraphone, 110, 64, 90};
    sea.harmony = {kHarp, 70, 90, 90};
    sea.pad = {kSpacePad, 70, 40, 100};
    sea.bass = {kSynthBass, 85, 64, 50};
    sea.harmonyStyle = HarmonyStyle::Arpeggio;
    sea.bassStyle = BassStyle::Held;
    sea.drums = DrumStyle::Deep;
    sea.drumVolume = 70;
    list.push_back(sea);

    Mood castle;  // the castle: oboe and organ, a snare march and timpani
    castle.name = "stage-5";
    castle.seed = 5505;
    castle.tonic = 67;  // G
    // The raised seventh, F sharp in G, makes the dominant triad major, D, F sharp, A, where plain
    // minor would give a minor one.
    castle.mode = Mode::HarmonicMinor;
    castle.tempo = 104;
    castle.form = "AaBbA";
    castle.density = 2;
    castle.lead = {kOboe, 105, 56, 55};
    castle.harmony = {kStrings, 75, 80, 60};
    castle.pad = {kChurchOrgan, 50, 40, 70};
    castle.bass = {kBassoon, 95, 64, 30};
    castle.timpani = {kTimpani, 85, 64, 50};
    castle.harmonyStyle = HarmonyStyle::Stabs;
    castle.bassStyle = BassStyle::Walk;
    castle.drums = DrumStyle::March;
    list.push_back(castle);

    return list;
}

}  // namespace

const std::vector<Mood>& moods() {
    // Built on the first call and kept until the program ends, so references and pointers into it
    // stay valid as long as nobody changes the list.
    static const std::vector<Mood> list = makeMoods();
    return list;
}

// The pointer leads into the shared list and is not the caller's to delete; an unknown name gives
// nullptr. Case counts.
const Mood* findMood(const std::string& name) {
    for (const Mood& mood : moods()) {
        if (mood.name == name) return &mood;
    }
    return nullptr;
}

}  // namespace zavro::compose
