/*
 * Collects channel events by absolute tick and turns them into the bytes of a MIDI file. The note,
 * program and control calls all go through add, which gives each event an order within its tick;
 * trackChunk later sorts by both and writes the distances between events. Calls may therefore come
 * in any order, but endTick must be set before bytes is called, because later events are pulled
 * back to it.
 */
#include "Midi.h"

#include <algorithm>

namespace zavro::compose {

namespace {

// Seven bits a byte, highest group first, with the top bit set on all but the last: 480 becomes
// 0x83 0x60. The loop runs at least once, so 0 still gives one byte.
void putVariableLength(std::string& out, unsigned long value) {
    unsigned char groups[5];
    int count = 0;
    do {
        groups[count++] = static_cast<unsigned char>(value & 0x7f);
        value >>= 7;
    } while (value > 0 && count < 5);
    for (int i = count - 1; i >= 0; --i) out.push_back(static_cast<char>(groups[i] | (i > 0 ? 0x80 : 0)));
}

void putBigEndian(std::string& out, unsigned long value, int size) {
    for (int shift = (size - 1) * 8; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xff));
}

int clampByte(int value) { return std::clamp(value, 0, 127); }

std::string trackChunk(std::vector<MidiEvent> events, const std::string& name, long endTick) {
    // Stable, so events with equal tick and order keep the order in which they were added.
    std::stable_sort(events.begin(), events.end(), [](const MidiEvent& a, const MidiEvent& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::string body;
    body.push_back('\0');
    body += "\xff\x03";
    putVariableLength(body, name.size());
    body += name;
    long now = 0;
    for (const MidiEvent& event : events) {
        // Events past the end move onto it instead of being dropped, so late note offs are still
        // written and the distances never go negative.
        const long tick = std::min(event.tick, endTick);
        putVariableLength(body, static_cast<unsigned long>(tick - now));
        body.append(event.bytes.begin(), event.bytes.end());
        now = tick;
    }
    putVariableLength(body, static_cast<unsigned long>(endTick - now));
    // The length is given because the text ends in a zero byte, which would otherwise be lost.
    body += std::string("\xff\x2f\x00", 3);
    std::string chunk = "MTrk";
    putBigEndian(chunk, body.size(), 4);
    return chunk + body;
}

}  // namespace

void MidiTrack::add(long tick, int order, std::vector<std::uint8_t> bytes) {
    events.push_back({std::max(0L, tick), order, std::move(bytes)});
}

void MidiTrack::note(int channel, long tick, long length, int pitch, int velocity) {
    const auto status = static_cast<std::uint8_t>(channel & 0x0f);
    const auto key = static_cast<std::uint8_t>(clampByte(pitch));
    // Velocity starts at 1, since a note on with velocity 0 means note off.
    add(tick, 1,
        {static_cast<std::uint8_t>(0x90 | status), key, static_cast<std::uint8_t>(std::clamp(velocity, 1, 127))});
    // At least one tick long: at the same tick the off would sort before its own on and the note
    // would hang.
    add(tick + std::max(1L, length), 0, {static_cast<std::uint8_t>(0x80 | status), key, 0});
}

void MidiTrack::program(int channel, int number) {
    add(0, -1, {static_cast<std::uint8_t>(0xc0 | (channel & 0x0f)), static_cast<std::uint8_t>(clampByte(number))});
}

void MidiTrack::control(int channel, long tick, int controller, int value) {
    add(tick, -1,
        {static_cast<std::uint8_t>(0xb0 | (channel & 0x0f)), static_cast<std::uint8_t>(clampByte(controller)),
         static_cast<std::uint8_t>(clampByte(value))});
}

std::string MidiFile::bytes() const {
    std::string out = "MThd";
    putBigEndian(out, 6, 4);
    putBigEndian(out, 1, 2);
    putBigEndian(out, tracks.size() + 1, 2);
    putBigEndian(out, kTicksPerQuarter, 2);

    MidiTrack tempo;
    // The tempo takes three bytes, highest first: 500000 is written as 07 a1 20.
    tempo.add(
        0, 0,
        {0xff, 0x51, 0x03, static_cast<std::uint8_t>(microsecondsPerQuarter >> 16),
         static_cast<std::uint8_t>(microsecondsPerQuarter >> 8), static_cast<std::uint8_t>(microsecondsPerQuarter)});
    // The metre's lower number is stored as a power of two, so 2 stands for quarters.
    tempo.add(0, 0, {0xff, 0x58, 0x04, static_cast<std::uint8_t>(beatsPerBar), 2, 24, 8});
    out += trackChunk(tempo.events, "tempo", endTick);
    for (const MidiTrack& track : tracks) out += trackChunk(track.events, track.name, endTick);
    return out;
}

}  // namespace zavro::compose
