/*
 * Prints the data tool's help text and complaints, and checks a command's words and flags before
 * it does any work. Complaints share one path to stderr, so results on stdout stay free of them.
 * The error functions hand back the exit code they stand for, which lets a caller report and leave
 * in a single return statement. The shape check builds on this: it yields either the code of a
 * usage error already printed, or nothing, and then the command may go on.
 */
#include "Usage.h"

#include <iostream>

namespace zavro::tool {

namespace {
// A raw string literal: the text is printed exactly as laid out here, so it starts without a blank
// line and brings its own final newline. A closing parenthesis directly followed by a double quote
// would end it early. The command names and exit statuses are repeated by hand and must be kept in
// step with main's command table and ExitCode.
const char kHelp[] =
    R"(Usage: zavro-data COMMAND ARGS...
Makes and inspects the game's data files and the player's store.

  encrypt IN OUT          encrypt the XML text IN into the data file OUT
  decrypt IN OUT          decrypt the data file IN; OUT gets the text up to
                          the first zero byte
  dump KIND FILE          print what the game's reader holds after reading
                          FILE, as one JSON document
  check KIND FILE [--assets DIR]
                          read FILE as dump does and print one line per
                          problem: unreadable, not XML, a required attribute
                          missing, a block picture missing below the asset
                          root DIR (default $ZAVRO_ASSETS, else the
                          installed PREFIX/share/zavro, else the build's
                          asset folder); for a layout also a devil whose
                          figure has no shape and every object whose body
                          reaches outside the battle's playfield (inside the
                          walls, between the battery's top and the top bar's
                          bottom), at its place or wherever it moves, with
                          the edges it passes
  check assets [--assets DIR]
                          read every asset the game names below the asset
                          root: the paths of the code, those built from the
                          data (each level's layout, tutorial and sticker
                          pictures, every bullet kind's pictures, each
                          world's music) and those the assets name in turn
                          (a layout's pictures and fonts, an armature's bone
                          pictures, a particle file's texture, a level
                          layout's devil animations and block pictures);
                          one line per file that is missing or unreadable
                          (with the reason) and who names it, then a summary
  store list STORE        one JSON object per stored key; of a damaged
                          store (one the game set aside) the keys that can
                          still be read
  store get STORE KEY     the value of KEY as the game reads it
  store set STORE KEY VALUE
                          write VALUE under KEY as the game writes it
  catalogue               the built-in shop catalogue as the game parses it
  bag STORE               the stored bag, item id to count
  checkin STORE [--at YYYY-MM-DD]
                          make the daily check-in on STORE as the game does
                          on that local date (default today); prints the
                          check-in result, then the bag

  --help                  this text
  --version               the version

Options may stand anywhere on the line; a lone -- ends them. Commands that
only look (dump, check, check assets, store list, store get, catalogue, bag) never create,
change or move a file: a STORE that is no settings store is named, not set
aside, and one left with a write a stopped program never finished is named
as such (store set and checkin roll that write back, as the game does). A
STORE must be a regular file.

KIND is one of: strings, levels, items, story, bullets, shapes, layout.
FILE is decrypted when its name ends in ".en" and read as plain XML otherwise.
Keys the game knows are encoded as the game encodes them; for other keys
choose the encoding with --text (the default), --protected, --int,
--protected-int or --bool.

Exit status: 0 success, 1 bad input (unreadable file, a problem found),
2 wrong command line.
)";

void message(const std::string& text) { std::cerr << "zavro-data: " << text << '\n'; }
}  // namespace

void printHelp(std::ostream& out) { out << kHelp; }

// Adds a pointer to --help after the message, which inputError leaves out because there the
// command line itself was understood.
int usageError(const std::string& text) {
    message(text);
    std::cerr << "Try 'zavro-data --help'.\n";
    return kExitUsage;
}

int inputError(const std::string& text) {
    message(text);
    return kExitBadInput;
}

// Returns nothing, so a warning leaves the exit status to the caller.
void warn(const std::string& text) { message(text); }

// The result is an optional because kExitOk is 0: callers test whether a value is present, not
// whether it is zero. With words = 4, the line "store get FILE" has only three words, so the
// synopsis is printed and 2 comes back.
std::optional<int> checkShape(const Arguments& args, std::size_t words,
                              std::initializer_list<const char*> allowed, const char* synopsis) {
    for (const std::string& flag : args.flags) {
        bool known = false;
        // Comparing a std::string with a const char* compares the text, not the pointers. With an
        // empty allowed list the loop never runs, known stays false and any flag is refused.
        for (const char* a : allowed) known = known || flag == a;
        if (!known) return usageError("unknown option '" + flag + "' for: " + synopsis);
    }
    // Flags are checked first, so a line with both faults is reported for its unknown option only.
    if (args.words.size() != words) return usageError(std::string("usage: zavro-data ") + synopsis);
    return std::nullopt;
}

}  // namespace zavro::tool
