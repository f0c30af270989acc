#pragma once
// Midi: a Standard MIDI File of format 1 built in memory. Track 0 carries
// the tempo and the metre; every further track is one instrument on its own
// channel. Events are placed by absolute tick and sorted when written, note
// offs before note ons at the same tick so that a repeated note restarts.
#include <cstdint>
#include <string>
#include <vector>

namespace zavro::compose {

constexpr int kTicksPerQuarter = 480;
constexpr int kDrumChannel = 9;

struct MidiEvent {
    long tick = 0;
    int order = 0;  // among events of one tick: lower first
    std::vector<std::uint8_t> bytes;
};

struct MidiTrack {
    std::string name;
    std::vector<MidiEvent> events;

    void add(long tick, int order, std::vector<std::uint8_t> bytes);
    // A note of `length` ticks; pitch and velocity are clamped to MIDI's range.
    void note(int channel, long tick, long length, int pitch, int velocity);
    void program(int channel, int program);
    void control(int channel, long tick, int controller, int value);
};

struct MidiFile {
    int microsecondsPerQuarter = 500000;
    int beatsPerBar = 4;
    long endTick = 0;  // every track ends here
    std::vector<MidiTrack> tracks;

    // The bytes of the file: header, the tempo track, then the tracks.
    std::string bytes() const;
};

}  // namespace zavro::compose
