#pragma once
// Mood: what makes one theme sound like its place. The composer turns a mood
// into notes; the same mood always gives the same notes (its seed).
#include <string>
#include <vector>

namespace zavro::compose {

enum class Mode { Major, Minor, Dorian, Phrygian, Mixolydian, HarmonicMinor };
enum class HarmonyStyle { Pad, Arpeggio, Stabs };
enum class BassStyle { Held, Pulse, Walk, Octaves };
enum class DrumStyle { Pop, Forest, Clock, Volcano, Deep, March, Adventure, Cinematic };

// A General MIDI instrument and how it sits in the mix. A program below 0
// leaves the part out.
struct Instrument {
    int program = -1;
    int volume = 100;  // channel volume, 0..127
    int pan = 64;      // 0 left .. 127 right
    int reverb = 40;   // send, 0..127
};

struct Mood {
    std::string name;  // the file name of the theme without ".mp3"
    unsigned seed = 1;
    int tonic = 60;  // MIDI pitch of the key note in the melody's octave
    Mode mode = Mode::Major;
    int tempo = 100;   // quarter notes a minute
    std::string form;  // one letter a section of eight bars; lower case varies the section of its capital
    int density = 2;   // 1 calm .. 3 busy: how many notes the melody's motifs hold
    bool sevenths = false;
    Instrument lead, harmony, pad, bass, timpani;
    HarmonyStyle harmonyStyle = HarmonyStyle::Pad;
    BassStyle bassStyle = BassStyle::Held;
    DrumStyle drums = DrumStyle::Pop;
    int drumVolume = 90;
};

// The themes of the game, in a fixed order.
const std::vector<Mood>& moods();
const Mood* findMood(const std::string& name);

}  // namespace zavro::compose
