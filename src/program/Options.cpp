/*
 * Turns the argument list into a ProgramOptions or the first error found. Parser::run() goes once
 * over the arguments: options are checked and stored as they are met, and other words are kept
 * aside. After that positional() reads the words as a command and checkCombinations() compares the
 * whole set, so neither depends on where an option stood. Each stage runs only while error_ is
 * empty. The helpers above the parser return an empty optional for bad text, and the parser words
 * the message.
 */
#include "program/Options.h"

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>

namespace zavro {

namespace {

constexpr unsigned long kMaxFrames = 1000000000;
constexpr const char* kNewLayoutFile = "new-level.xml";

// Takes plain digits alone, with no sign or space, and at most ten of them, which is enough for
// the largest limit used here, 1000000000. The length is checked before std::stoul, so a very long
// number is refused as text. "1000000001" has ten digits and falls to the comparison with max.
std::optional<unsigned long> wholeNumber(const std::string& text, unsigned long max) {
    if (text.empty() || text.size() > 10) return std::nullopt;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    unsigned long value = std::stoul(text);
    if (value > max) return std::nullopt;
    return value;
}

std::optional<long> signedNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old value must not be
    // left here.
    errno = 0;
    long value = std::strtol(begin, &end, 10);
    // strtol would also take leading spaces and a plus sign; this refuses them. A dash in the
    // wrong place passes here but stops strtol early: "1-2" ends at the dash and "-" is not read
    // at all, so *end is not the closing zero.
    bool digitsOnly = text.find_first_not_of("-0123456789") == std::string::npos;
    if (!digitsOnly || *end != '\0' || errno != 0) return std::nullopt;
    return value;
}

// 2000 is a leap year, being divisible by 400; 2100 is not.
bool isLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, since it indexes the table; dateTime() tests that first.
int daysIn(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeap(year) ? 29 : kDays[month - 1];
}

std::optional<LocalDateTime> dateTime(const std::string& text) {
    // YYYY-MM-DDTHH:MM, every digit in its place.
    static const std::string kShape = "dddd-dd-ddTdd:dd";
    if (text.size() != kShape.size()) return std::nullopt;
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        bool digit = text[i] >= '0' && text[i] <= '9';
        // A d in the shape asks for a digit; the other characters must match exactly. After this
        // loop std::stoi below meets nothing but digits.
        if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) return std::nullopt;
    }
    auto field = [&text](std::size_t at, std::size_t length) { return std::stoi(text.substr(at, length)); };
    LocalDateTime t{field(0, 4), field(5, 2), field(8, 2), field(11, 2), field(14, 2)};
    // The month is tested before daysIn() uses it. 2024-02-29 passes, 2023-02-29 is refused
    // because daysIn() gives 28, and 24:00 is refused for its hour.
    if (t.year < 1970 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > daysIn(t.year, t.month) ||
        t.hour > 23 || t.minute > 59) {
        return std::nullopt;
    }
    return t;
}

}  // namespace

// Splits at the first dash: "3-12" gives world 3, level 12. In "3-1-2" the second part is "1-2",
// which wholeNumber() refuses, as it does the empty world of "-4".
std::optional<LevelChoice> levelChoice(const std::string& text) {
    std::size_t dash = text.find('-');
    if (dash == std::string::npos) return std::nullopt;
    auto world = wholeNumber(text.substr(0, dash), 999);
    auto level = wholeNumber(text.substr(dash + 1), 999);
    if (!world || !level || *world == 0 || *level == 0) return std::nullopt;
    return LevelChoice{static_cast<int>(*world), static_cast<int>(*level)};
}

namespace {

constexpr unsigned long kFirstBattleItem = 10001;
constexpr unsigned long kLastBattleItem = 10005;

// "ID,ID,...": battle items, each once; sorted.
std::optional<std::vector<int>> itemList(const std::string& text) {
    // The set both sorts the ids and finds repeats, through the result of insert().
    std::set<int> items;
    std::size_t start = 0;
    // The <= lets an empty last piece be read: after "10001," start is 6, the size of the text,
    // and the empty piece is refused. After "10001" start is 6 with a size of 5, and the loop
    // ends. "10003,10001" gives 10001, 10003.
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        auto id = wholeNumber(text.substr(start, comma - start), kLastBattleItem);
        if (!id || *id < kFirstBattleItem || !items.insert(static_cast<int>(*id)).second) return std::nullopt;
        start = comma + 1;
    }
    return std::vector<int>(items.begin(), items.end());
}

// Reads one command line; its state is not reset, so each line needs a new Parser.
class Parser {
public:
    explicit Parser(const std::vector<std::string>& args) : args_(args) {}

    ParsedOptions run() {
        std::vector<std::string> words;
        // value() moves i_ onto the value it takes, so the loop does not see that value as an
        // option or a word. The first error ends the loop.
        for (i_ = 0; i_ < args_.size() && error_.empty(); ++i_) {
            const std::string& arg = args_[i_];
            // A lone "-" counts as a word here; after --events it is taken as the value.
            if (arg.size() > 1 && arg[0] == '-') {
                option(arg);
            } else {
                words.push_back(arg);
            }
        }
        if (error_.empty()) positional(words);
        if (error_.empty()) checkCombinations();
        return {o_, error_};
    }

private:
    // Keeps the first message, so a later one cannot replace it.
    void fail(const std::string& message) {
        if (error_.empty()) error_ = message;
    }

    // The value after option `name`, or nothing (and an error).
    std::optional<std::string> value(const std::string& name) {
        // Takes the next argument whatever it looks like, even one that begins with a dash, such
        // as the -5 of "--seed -5".
        if (i_ + 1 >= args_.size()) {
            fail(name + " needs a value");
            return std::nullopt;
        }
        return args_[++i_];
    }

    void option(const std::string& name) {
        // -h is stored as --help, so giving both counts as a repeat. The names gathered in seen_
        // are what checkCombinations() goes through later.
        if (!seen_.insert(name == "-h" ? "--help" : name).second) return fail(name + " is given twice");
        if (name == "--help" || name == "-h") {
            o_.help = true;
        } else if (name == "--version") {
            o_.version = true;
        } else if (name == "--gallery") {
            o_.gallery = true;
        } else if (name == "--window" || name == "--headless") {
            // Neither option can come twice, so a display already set means the other one was
            // given.
            if (o_.display != Display::Default) return fail("--window and --headless exclude each other");
            o_.display = name == "--window" ? Display::Window : Display::Headless;
        } else if (name == "--frames") {
            if (auto text = value(name)) {
                o_.frames = wholeNumber(*text, kMaxFrames);
                // wholeNumber() accepts 0, so it is ruled out here.
                if (!o_.frames || *o_.frames == 0) fail("--frames needs a whole number from 1, not \"" + *text + "\"");
            }
        } else if (name == "--seed") {
            if (auto text = value(name)) {
                o_.seed = signedNumber(*text);
                if (!o_.seed) fail("--seed needs a whole number, not \"" + *text + "\"");
            }
        } else if (name == "--today") {
            if (auto text = value(name)) {
                o_.today = dateTime(*text);
                if (!o_.today) fail("--today needs a date and time YYYY-MM-DDTHH:MM, not \"" + *text + "\"");
            }
        } else if (name == "--level") {
            if (auto text = value(name)) {
                o_.level = levelChoice(*text);
                if (!o_.level) fail("--level needs a level W-L, whole numbers from 1, not \"" + *text + "\"");
            }
        } else if (name == "--items") {
            if (auto text = value(name)) {
                auto items = itemList(*text);
                if (!items) fail("--items needs battle items 10001..10005 as ID,ID,..., each once, not \"" + *text + "\"");
                if (items) o_.items = *items;
            }
        } else if (std::string* text = textOption(name)) {
            if (auto given = value(name)) {
                // An empty string in ProgramOptions stands for an option that was not given, so an
                // empty value is refused.
                if (given->empty()) return fail(name + " needs a value");
                *text = *given;
            }
        } else {
            fail("unknown option " + name);
        }
    }

    // Gives the field that a free-text option fills, or null for other names, which option() then
    // reports as unknown.
    std::string* textOption(const std::string& name) {
        if (name == "--script") return &o_.script;
        if (name == "--events") return &o_.events;
        if (name == "--store") return &o_.store;
        if (name == "--assets") return &o_.assets;
        if (name == "--screenshot") return &o_.screenshot;
        if (name == "--animation") return &o_.animation;
        if (name == "--sources") return &o_.sources;
        return nullptr;
    }

    // Runs after the options are read, so o_.gallery is settled wherever --gallery stood. With no
    // words, view and edit stay false, which means the plain game.
    void positional(const std::vector<std::string>& words) {
        if (words.empty()) return;
        if (words[0] == "edit") return editTarget(words);
        if (words[0] != "view") return fail("unknown command \"" + words[0] + "\"");
        o_.view = true;
        if (o_.gallery) {
            if (words.size() > 1) fail("view takes a FILE or --gallery, not both");
            return;
        }
        if (words.size() < 2) return fail("view needs a FILE or --gallery");
        if (words.size() > 2) return fail("view takes one FILE, not \"" + words[2] + "\" too");
        o_.viewFile = words[1];
    }

    // The target is stored as text; whether it names a level or a file is not decided here.
    void editTarget(const std::vector<std::string>& words) {
        o_.edit = true;
        if (words.size() > 2) return fail("edit takes one level W-L or FILE.xml, not \"" + words[2] + "\" too");
        o_.editTarget = words.size() == 2 ? words[1] : kNewLayoutFile;
    }

    void checkCombinations() {
        if (o_.help || o_.version) {
            // Counts the words too, so "view --help" is refused. With --help and --version
            // together the message names --help.
            if (args_.size() > 1) fail(std::string(o_.help ? "--help" : "--version") + " stands alone");
            return;
        }
        // The editor plays its draft itself; its sources are its own.
        static const std::set<std::string> kEditRefuses = {"--animation", "--gallery", "--level", "--items"};
        // seen_ is sorted, so the option named is the first misfit by name, not by place: "edit
        // --level 1-1 --gallery" names --gallery.
        for (const std::string& name : seen_) {
            if (o_.edit && kEditRefuses.count(name)) return fail(name + " is not an option of edit");
            if (!o_.edit && name == "--sources") return fail("--sources is an option of edit only");
        }
        // --headless is not in this list, so a file view refuses it; giving --screenshot is how
        // such a view runs without a window.
        static const std::set<std::string> kViewOptions = {"--animation", "--gallery", "--window",
                                                           "--screenshot", "--frames", "--assets"};
        static const std::set<std::string> kViewOnly = {"--animation", "--gallery"};
        // The gallery is driven like the game; a file is only shown.
        static const std::set<std::string> kGalleryRefuses = {"--animation", "--level", "--items"};
        for (const std::string& name : seen_) {
            if (o_.gallery && kGalleryRefuses.count(name)) return fail(name + " is not an option of the gallery");
            if (o_.view && !o_.gallery && !kViewOptions.count(name)) return fail(name + " is not an option of view");
            if (!o_.view && kViewOnly.count(name)) return fail(name + " is an option of view only");
        }
        // edit and view have refused --items by now, so this concerns the game itself.
        if (seen_.count("--items") && !o_.level) return fail("--items needs --level");
        // The gallery is left out of this rule and may have both.
        if (o_.view && !o_.gallery && o_.display == Display::Window && !o_.screenshot.empty()) {
            fail("view takes --window or --screenshot, not both");
        }
    }

    // A reference: the caller's list must outlive the parser. The result holds copies.
    const std::vector<std::string>& args_;
    // Index of the argument being read, a member so that value() can move it on.
    std::size_t i_ = 0;
    std::set<std::string> seen_;
    ProgramOptions o_;
    std::string error_;
};

}  // namespace

ParsedOptions parseOptions(const std::vector<std::string>& args) { return Parser(args).run(); }

// Nothing ties this text to Parser, so a change to the options has to be made in both.
std::string usageText() {
    // Laid out as help2man reads it: the manual page is made from this text.
    return "Usage: zavro [--window | --headless] [OPTION]... [--level W-L [--items ID,...]]\n"
           "  or:  zavro view FILE [--animation NAME] [--window | --screenshot OUT.png] [OPTION]...\n"
           "  or:  zavro view --gallery [OPTION]...\n"
           "  or:  zavro edit [W-L | FILE.xml] [--sources DIR] [OPTION]...\n"
           "  or:  zavro --help | --version\n"
           "Plays the game, from its main menu, in a window or headless; a script drives\n"
           "the run, an event log records it, and the same options repeat it byte for byte.\n"
           "\n"
           "Options:\n"
           "  --window            play in a window (the default where there is a display)\n"
           "  --headless          no display, a fixed frame time of 1/60 s, as fast as it\n"
           "                      goes; the run ends with the script, at quit or after\n"
           "                      --frames\n"
           "  --script FILE       drive the run: wait N, wait-for NAME [N], tap NAME|tag:N,\n"
           "                      touch X Y, drag X1 Y1 X2 Y2 [FRAMES], rtap X Y (right\n"
           "                      button), wheel X Y STEPS, key CHORD (key ctrl+z, key\n"
           "                      delete, key f5), hold MODIFIERS (hold shift, hold none),\n"
           "                      back, background, foreground, screenshot FILE, dump,\n"
           "                      quit; # comments; wait-for waits until the node is ready\n"
           "                      to take a tap\n"
           "  --events FILE       write the run's events as JSON lines to FILE (- for\n"
           "                      standard output)\n"
           "  --frames N          stop after N frames\n"
           "  --store FILE        the player's store file\n"
           "  --assets DIR        the asset folder\n"
           "  --seed N            seed both random sources\n"
           "  --today YYYY-MM-DDTHH:MM\n"
           "                      the local clock starts at this time\n"
           "  --screenshot FILE   save the last frame as a PNG\n"
           "  --level W-L         go straight to level W-L (world-level), through its\n"
           "                      loading screen\n"
           "  --items ID,...      with --level: the battle items chosen for it,\n"
           "                      10001..10005\n"
           "  --sources DIR       with edit: the repository's assets folder\n"
           "  --help              this text\n"
           "  --version           the version\n"
           "\n"
           "Commands:\n"
           "  view FILE           show a widget layout (playing its actions), an armature\n"
           "                      file, a particle plist, a picture or a sound (played\n"
           "                      round and round, with its time), in the window or into\n"
           "                      --screenshot; FILE is taken where it is given, else in\n"
           "                      the asset folder; into --screenshot without --frames it\n"
           "                      plays for one second (60 frames); it takes --animation\n"
           "                      NAME (play one animation), --window, --screenshot,\n"
           "                      --frames and --assets\n"
           "  view --gallery      show the toolkit's gallery, driven like the game with any\n"
           "                      of its options but --level and --items\n"
           "  edit [W-L | FILE.xml]\n"
           "                      the level editor: a catalogue level W-L (its layout and\n"
           "                      record in the source folder: --sources, else the\n"
           "                      build's) or a layout FILE.xml with its record\n"
           "                      FILE.level.xml; none: new-level.xml; any option of the\n"
           "                      game but --level and --items\n";
}

}  // namespace zavro
