/*
 * Turns the simulator's command line into a checked set of options. A table maps each flag that
 * takes a value to a setter, which parses the word, stores the result and tells whether it was
 * acceptable. The parser walks the line once, hands each value to its setter and remembers the
 * first fault. Setters may leave a half-written value behind on failure, because the working
 * options are only handed out when the whole line has passed.
 */
#include "SimOptions.h"

#include <climits>
#include <functional>
#include <map>
#include <sstream>

#include "TextNumbers.h"

namespace zavro::sim {

namespace {

using Setter = std::function<bool(SimOptions&, const std::string&)>;

// A flag whose value is a name, which must not be empty.
Setter text(std::string SimOptions::*field) {
    // The member pointer is captured by value, so one function serves every plain text flag. The
    // value is stored before it is tested; a refused one is dropped with the rest of the options.
    return [field](SimOptions& options, const std::string& value) {
        options.*field = value;
        return !value.empty();
    };
}

std::optional<int> readPositiveInt(const std::string& word) {
    std::optional<long> value = readLong(word);
    // The range is tested while the value is still a long, since the cast to int could otherwise
    // change a number above INT_MAX.
    if (!value || *value < 1 || *value > INT_MAX) return std::nullopt;
    return static_cast<int>(*value);
}

bool setLevel(SimOptions& options, const std::string& value) {
    // Splits at the first dash: "2-3" gives world 2, level 3, while "1-2-3" leaves "2-3" as the
    // level, which is no number and is refused.
    std::size_t dash = value.find('-');
    if (dash == std::string::npos) return false;
    std::optional<int> world = readPositiveInt(value.substr(0, dash));
    std::optional<int> level = readPositiveInt(value.substr(dash + 1));
    if (!world || !level) return false;
    options.world = *world;
    options.level = *level;
    return true;
}

bool setItems(SimOptions& options, const std::string& value) {
    std::istringstream list(value);
    // A repeated --items replaces the earlier list instead of adding to it.
    options.items.clear();
    for (std::string id; std::getline(list, id, ',');) {
        std::optional<int> item = readPositiveInt(id);
        if (!item) return false;
        options.items.push_back(*item);
    }
    // getline yields no empty piece after a final comma, so "4,7," would pass as 4 and 7 without
    // the second test. An empty value leaves the list empty, and the first test then keeps back()
    // from being called on an empty string.
    return !options.items.empty() && value.back() != ',';
}

const std::map<std::string, Setter>& valueFlags() {
    static const std::map<std::string, Setter> flags = {
        {"--layout", text(&SimOptions::layout)},
        {"--assets", text(&SimOptions::assets)},
        {"--level", setLevel},
        {"--dt",
         [](SimOptions& o, const std::string& v) {
             std::optional<float> dt = readFloat(v);
             if (!dt || *dt <= 0) return false;
             o.dt = *dt;
             return true;
         }},
        {"--frames",
         [](SimOptions& o, const std::string& v) {
             std::optional<long> frames = readLong(v);
             // Zero is accepted, unlike for --dt: a run may have no frames at all.
             if (!frames || *frames < 0) return false;
             o.frames = *frames;
             return true;
         }},
        {"--seed",
         [](SimOptions& o, const std::string& v) {
             std::optional<long> seed = readLong(v);
             if (!seed) return false;
             o.seed = *seed;
             return true;
         }},
        {"--items", setItems},
        {"--input", text(&SimOptions::input)},
        {"--snapshot", text(&SimOptions::snapshot)},
    };
    return flags;
}

}  // namespace

ParsedOptions parseSimOptions(int argc, const char* const* argv) {
    ParsedOptions parsed;
    SimOptions options;
    // The whole line is read, so --help counts wherever it stands; the first
    // fault found is the one reported.
    auto fail = [&parsed](const std::string& error) {
        if (parsed.error.empty()) parsed.error = error;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--help") {
            parsed.help = true;
            continue;
        }
        if (flag == "--version") {
            parsed.version = true;
            continue;
        }
        if (flag == "--no-cycles") {
            options.cycles = false;
            continue;
        }
        auto setter = valueFlags().find(flag);
        if (setter == valueFlags().end()) {
            fail("unknown argument '" + flag + "'");
            // Only the flag is skipped, so a value behind it is looked up as a flag next; fail
            // ignores that second fault.
            continue;
        }
        if (i + 1 >= argc) {
            fail(flag + " needs a value");
            continue;
        }
        // The next word is taken as the value whatever it looks like, so "--seed -5" works.
        const std::string value = argv[++i];
        if (!setter->second(options, value)) fail("bad value '" + value + "' for " + flag);
    }
    if (parsed.help || parsed.version) {
        parsed.error.clear();
        return parsed;
    }
    if (!parsed.error.empty()) return parsed;
    // Empty here means the flag was not given, as its setter refuses an empty value.
    if (options.layout.empty()) {
        parsed.error = "--layout is required";
        return parsed;
    }
    parsed.options = options;
    return parsed;
}

}  // namespace zavro::sim
