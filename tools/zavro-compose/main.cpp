// zavro-compose: writes the game's themes as Standard MIDI files.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "Composer.h"
#include "config/Version.h"
#include "Mood.h"

namespace {

using namespace zavro::compose;

// These numbers are promised to callers in the help text below; change both together.
enum ExitCode : int { kExitOk = 0, kExitBadInput = 1, kExitUsage = 2 };

const char kHelp[] =
    R"(Usage: zavro-compose THEME OUT.mid
  or:  zavro-compose --list
  or:  zavro-compose --help | --version
Writes the theme THEME (a name printed by --list: the music file's name
without ".mp3") as a Standard MIDI file OUT.mid, and prints the length of
its loop as "loop_samples=N" at 44100 samples a second. The file goes on
for a few seconds after the loop so that the notes ring out; a renderer
folds that tail onto the start so that the loop joins. The same THEME
always gives the same bytes.

Exit status: 0 success, 1 bad input (an unknown THEME, OUT.mid cannot be
written), 2 wrong command line.
)";

constexpr int kRate = 44100;

// Writes to the error stream, so that standard output carries results only, and hands the code
// back so that a caller can report and return in one statement.
int complain(const std::string& text, int code) {
    std::cerr << "zavro-compose: " << text << '\n';
    if (code == kExitUsage) std::cerr << "Try 'zavro-compose --help'.\n";
    return code;
}

int writeTheme(const std::string& name, const std::string& path) {
    const Mood* mood = findMood(name);
    // Checked before the file is opened, so an unknown name neither creates nor empties OUT.mid.
    if (!mood) return complain("no theme named '" + name + "' (see --list)", kExitBadInput);
    const Theme theme = compose(*mood);
    // Binary, because text mode on Windows would turn each byte 0x0a into two.
    std::ofstream out(path, std::ios::binary);
    out << theme.midi.bytes();
    // Closing flushes what is still buffered, so the check below also catches a write that fails
    // late, as on a full disk. The loop length is printed only after that.
    out.close();
    if (!out) return complain("cannot write " + path, kExitBadInput);
    std::cout << "loop_samples=" << loopSamples(theme, kRate) << '\n';
    return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    if (words.size() == 1 && words[0] == "--help") {
        std::cout << kHelp;
        return kExitOk;
    }
    if (words.size() == 1 && words[0] == "--version") {
        std::cout << "zavro-compose " << zavro::kVersion << '\n';
        return kExitOk;
    }
    if (words.size() == 1 && words[0] == "--list") {
        for (const Mood& mood : moods()) std::cout << mood.name << '\n';
        return kExitOk;
    }
    // Runs before the count check so that a mistyped option is named. A lone "-" passes as an
    // ordinary word, while --list with a further word ends here as unknown.
    for (const std::string& word : words) {
        if (word.size() > 1 && word[0] == '-') return complain("unknown option " + word, kExitUsage);
    }
    if (words.size() != 2) return complain("expected THEME and OUT.mid", kExitUsage);
    return writeTheme(words[0], words[1]);
}
