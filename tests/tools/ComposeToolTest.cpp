// zavro-compose is tested as the build runs it: as a program, writing a
// theme's MIDI file, which is read back here event by event.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ToolProcess.h"
#include "support/TempDir.h"

namespace zavro::test {
namespace {

// Runs the compose program for each theme, parses the MIDI file it writes and tests the music
// itself: loop length, channels, tune, key and tempo. runCompose starts the program, Reader walks
// the bytes, and readSong turns them into a Song whose note ons carry absolute ticks. The loop
// length comes from the program's standard output as a sample count, which kRate turns into
// seconds to compare with the times in the file. A Song's figures mean something only once its
// valid flag has been tested, as a parse that breaks off returns what it had so far.
constexpr int kRate = 44100;

// Puts the program's path in front, so callers pass only the arguments that follow it.
ProcessResult runCompose(const std::vector<std::string>& args) {
    std::vector<std::string> argv{ZAVRO_COMPOSE_TOOL};
    argv.insert(argv.end(), args.begin(), args.end());
    return runProcess(argv);
}

struct Note {
    // Counted from the start of the track, the sum of all delta times up to the note.
    long tick = 0;
    int channel = 0;
    int pitch = 0;
};

// What a Standard MIDI file holds, as far as the tests look.
struct Song {
    // Set only when every track the header announces has been read to its exact end.
    bool valid = false;
    int format = -1;
    // Ticks per quarter note; the divisor in seconds().
    int division = 0;
    // Standard MIDI's tempo for a file that sets none: half a second a quarter, 120 beats a
    // minute.
    long microsecondsPerQuarter = 500000;
    long endTick = 0;  // of the longest track
    std::size_t tracks = 0;
    std::vector<Note> notes;  // note ons, in file order per track

    // Takes one tempo for the whole song. With a division of 480 and the default tempo, tick 960
    // is two quarters, or 1 second.
    double seconds(long tick) const { return static_cast<double>(tick) / division * microsecondsPerQuarter / 1e6; }
    // The range includes from and excludes to, so adjoining sections share no note: one that
    // starts on the boundary belongs to the later section.
    std::vector<int> pitches(int channel, long from, long to) const {
        std::vector<int> list;
        for (const Note& note : notes)
            if (note.channel == channel && note.tick >= from && note.tick < to) list.push_back(note.pitch);
        return list;
    }
};

// A forward-only cursor over the file's bytes. Reading past the end yields zeros or empty text
// instead of failing, so damage shows up in readSong's checks of tags and track ends.
class Reader {
public:
    explicit Reader(const std::string& bytes) : bytes_(bytes) {}
    bool has(std::size_t count) const { return at_ + count <= bytes_.size(); }
    unsigned byte() { return has(1) ? static_cast<unsigned char>(bytes_[at_++]) : 0; }
    // Most significant byte first, as MIDI stores its numbers: 01 E0 gives 480.
    unsigned long number(int size) {
        unsigned long value = 0;
        for (int i = 0; i < size; ++i) value = value << 8 | byte();
        return value;
    }
    // MIDI's variable-length number: seven bits a byte, with the high bit set on all but the last,
    // and at most four bytes. 83 60 gives 3 * 128 + 96 = 480.
    unsigned long variable() {
        unsigned long value = 0;
        for (int i = 0; i < 4; ++i) {
            const unsigned b = byte();
            value = value << 7 | (b & 0x7f);
            if (!(b & 0x80)) break;
        }
        return value;
    }
    std::string text(std::size_t count) {
        // A piece that does not fit is refused whole and the position stays where it was.
        if (!has(count)) return {};
        at_ += count;
        return bytes_.substr(at_ - count, count);
    }
    std::size_t at() const { return at_; }
    void skip(std::size_t count) { at_ += count; }

private:
    // Only a reference, so the string must outlive the reader.
    const std::string& bytes_;
    std::size_t at_ = 0;
};

Song readSong(const std::string& bytes) {
    Song song;
    Reader in(bytes);
    // The header's body is 6 bytes long: format, track count and division, two bytes each.
    if (in.text(4) != "MThd" || in.number(4) != 6) return song;
    song.format = static_cast<int>(in.number(2));
    const unsigned long trackCount = in.number(2);
    song.division = static_cast<int>(in.number(2));
    for (unsigned long t = 0; t < trackCount; ++t) {
        if (in.text(4) != "MTrk") return song;
        const std::size_t size = in.number(4);
        const std::size_t end = in.at() + size;
        long tick = 0;
        unsigned status = 0;
        bool ended = false;
        while (in.at() < end && in.has(1)) {
            // Each event stores its distance from the one before, so the sum must also include
            // events that are otherwise ignored.
            tick += static_cast<long>(in.variable());
            unsigned first = in.byte();
            if (first == 0xff) {
                const unsigned type = in.byte();
                const std::string data = in.text(in.variable());
                // The tempo event holds three bytes, high byte first: 07 A1 20 is 500000. If there
                // are several, the last one read stays.
                if (type == 0x51 && data.size() == 3)
                    song.microsecondsPerQuarter = (static_cast<unsigned char>(data[0]) << 16) |
                                                  (static_cast<unsigned char>(data[1]) << 8) |
                                                  static_cast<unsigned char>(data[2]);
                if (type == 0x2f) ended = true;
                continue;
            }
            // Running status: a byte below 0x80 is already the first data byte, and the event
            // reuses the previous status. After 90 3C 64, the bytes 3E 64 following the next delta
            // time are another note on.
            unsigned data1 = first;
            if (first & 0x80) {
                status = first;
                data1 = in.byte();
            }
            const unsigned kind = status & 0xf0;
            // Program change and channel pressure carry one data byte. Reading a second would
            // swallow the next delta time and put every later event out of step.
            const unsigned data2 = (kind == 0xc0 || kind == 0xd0) ? 0 : in.byte();
            // A note on with velocity 0 is MIDI's other way to write a note off, so it is not
            // counted as a note.
            if (kind == 0x90 && data2 > 0)
                song.notes.push_back({tick, static_cast<int>(status & 0x0f), static_cast<int>(data1)});
        }
        // Requires the end-of-track event and a stop on the very byte the track's size promised;
        // otherwise the song stays invalid.
        if (!ended || in.at() != end) return song;
        song.endTick = std::max(song.endTick, tick);
        ++song.tracks;
    }
    song.valid = song.tracks == trackCount;
    return song;
}

// stol stops at the first character that is no digit, so text after the number is ignored. Without
// the key the result is -1, which fails the 60 second minimum.
long loopSamples(const std::string& printed) {
    const std::string key = "loop_samples=";
    const auto at = printed.find(key);
    return at == std::string::npos ? -1 : std::stol(printed.substr(at + key.size()));
}

// The order counts: the listing must print the names in exactly this sequence.
const std::vector<std::string> kThemes{"main_scene", "world_scene", "opening", "stage-1",
                                       "stage-2",    "stage-3",     "stage-4", "stage-5"};

TEST(ComposeToolTest, ListsTheThemesTheGamePlays) {
    const ProcessResult listed = runCompose({"--list"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    std::string expected;
    for (const std::string& theme : kThemes) expected += theme + "\n";
    EXPECT_EQ(listed.out, expected);
}

// Each theme: a valid file the same on every run, a loop of 60 to 120 s
// with a short tail for the last notes, melody, harmony, bass and drums,
// a contrasting section whose tune differs from the first, and a last note
// that steps into the first.
TEST(ComposeToolTest, EveryThemeIsALongVariedLoopThatLeadsBackToItsStart) {
    TempDir dir;
    for (const std::string& theme : kThemes) {
        SCOPED_TRACE(theme);
        const ProcessResult first = runCompose({theme, dir.file("first.mid")});
        const ProcessResult second = runCompose({theme, dir.file("second.mid")});
        ASSERT_EQ(first.exitCode, 0) << first.err;
        ASSERT_EQ(second.exitCode, 0) << second.err;
        const std::string bytes = readFile(dir.file("first.mid"));
        EXPECT_EQ(bytes, readFile(dir.file("second.mid")));
        EXPECT_EQ(first.out, second.out);

        const Song song = readSong(bytes);
        ASSERT_TRUE(song.valid);
        EXPECT_EQ(song.format, 1);
        // The accepted 60 to 120 seconds are 2,646,000 to 5,292,000 samples.
        const double loop = static_cast<double>(loopSamples(first.out)) / kRate;
        EXPECT_GE(loop, 60.0);
        EXPECT_LE(loop, 120.0);
        const double length = song.seconds(song.endTick);
        EXPECT_GT(length, loop + 1.0);
        EXPECT_LT(length, loop + 6.0);

        std::map<int, int> notesPerChannel;
        for (const Note& note : song.notes) {
            ++notesPerChannel[note.channel];
            EXPECT_LT(song.seconds(note.tick), loop) << "a note starts past the loop";
        }
        // Indexing the map gives 0 for a channel without notes, so a missing part fails the count.
        // Channels count from 0 here, and 9 is the one General MIDI reserves for percussion.
        for (int channel : {0, 1, 3, 9}) EXPECT_GT(notesPerChannel[channel], 20) << "channel " << channel;

        // Eight bars of four beats a section; the second section differs.
        const long section = 8L * 4 * song.division;
        const std::vector<int> opening = song.pitches(0, 0, section);
        const std::vector<int> later = song.pitches(0, section, 2 * section);
        EXPECT_NE(opening, later);
        const std::vector<int> melody = song.pitches(0, 0, song.endTick);
        // front() and back() below need at least one note.
        ASSERT_FALSE(melody.empty());
        EXPECT_NE(melody.back(), melody.front());
        // Together with the line above this leaves a step of one or two semitones either way: an
        // ending on 62 or 59 may lead back to 60, but 60 itself or 57 may not.
        EXPECT_LE(std::abs(melody.back() - melody.front()), 2) << "the last note steps into the first";
    }
}

TEST(ComposeToolTest, ThemesDifferInKeyAndTempo) {
    TempDir dir;
    // Used as sets: the number of keys is the number of distinct tempos, and likewise for the
    // openings.
    std::map<long, int> tempos;
    std::map<std::vector<int>, int> openings;
    for (const std::string& theme : kThemes) {
        ASSERT_EQ(runCompose({theme, dir.file(theme + ".mid")}).exitCode, 0);
        const Song song = readSong(readFile(dir.file(theme + ".mid")));
        ++tempos[song.microsecondsPerQuarter];
        // The pitches of channel 0 in the first four bars of four beats.
        ++openings[song.pitches(0, 0, 4L * 4 * song.division)];
    }
    // Six different tempos among eight themes leave room for a few to share one, while the
    // openings must all differ.
    EXPECT_GE(tempos.size(), 6u);
    EXPECT_EQ(openings.size(), kThemes.size());
}

TEST(ComposeToolTest, BadCommandLinesAndThemesAreRefused) {
    TempDir dir;
    // A malformed command line exits 2; a well-formed one that cannot be carried out, for its
    // theme or its output path, exits 1.
    const struct {
        std::vector<std::string> args;
        int exitCode;
        const char* says;
    } cases[] = {
        {{}, 2, "expected THEME and OUT.mid"},
        {{"stage-1"}, 2, "expected THEME and OUT.mid"},
        {{"--loud", "stage-1", dir.file("x.mid")}, 2, "unknown option --loud"},
        {{"stage-9", dir.file("x.mid")}, 1, "no theme named 'stage-9'"},
        {{"stage-1", dir.file("missing/folder/x.mid")}, 1, "cannot write"},
    };
    for (const auto& c : cases) {
        const ProcessResult run = runCompose(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_NE(run.err.find(std::string("zavro-compose: ") + c.says), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    // Two of the cases above name this file, and a refused run must not leave it behind.
    EXPECT_FALSE(std::filesystem::exists(dir.file("x.mid")));
}

}  // namespace
}  // namespace zavro::test
