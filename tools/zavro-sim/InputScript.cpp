/*
 * Turns the text of an input script into a list of commands ordered by frame. Each line is
 * stripped of its comment and split into words, then readCommand checks the part common to all
 * commands and hands a shot on to readShot. Both report a problem as a returned message, with
 * nothing meaning success, and the first problem ends the parse.
 */
#include "InputScript.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "TextNumbers.h"

namespace zavro::sim {

namespace {

using Words = std::vector<std::string>;

const std::map<std::string, CommandKind>& commandWords() {
    static const std::map<std::string, CommandKind> words = {
        {"shoot", CommandKind::Shoot}, {"explode", CommandKind::Explode}, {"dash", CommandKind::Dash},
        {"pause", CommandKind::Pause}, {"resume", CommandKind::Resume},
    };
    return words;
}

Words splitWords(const std::string& line) {
    // Without a "#" find returns npos and substr keeps the whole line. A comment may touch a word:
    // "5 dash#now" gives "5" and "dash".
    std::istringstream in(line.substr(0, line.find('#')));
    Words words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// Fills the shot's fields from words[2...]; the message of what is wrong
// otherwise.
std::optional<std::string> readShot(const Words& words, Command& command) {
    // The count includes the frame and the command word, so "30 shoot 2 90 100 200" has 6 words
    // and a closing "yin" makes 7.
    if (words.size() < 6 || words.size() > 7) return "shoot takes KIND ANGLE_DEGREES X Y [yin]";
    std::optional<long> kind = readLong(words[2]);
    // The range must be checked before the cast to the enum further down.
    if (!kind || *kind < 0 || *kind >= kBulletKindCount) return "bullet kind '" + words[2] + "' is not 0..8";
    std::optional<float> angle = readFloat(words[3]);
    std::optional<float> x = readFloat(words[4]);
    std::optional<float> y = readFloat(words[5]);
    if (!angle) return "angle '" + words[3] + "' is not a number";
    if (!x || !y) return "position '" + words[4] + " " + words[5] + "' is not two numbers";
    if (words.size() == 7 && words[6] != "yin") {
        return "expected 'yin' or nothing after the position, not '" + words[6] + "'";
    }
    command.bullet = static_cast<Box2dBulletType>(*kind);
    command.angleDegrees = *angle;
    command.x = *x;
    command.y = *y;
    command.yin = words.size() == 7;
    return std::nullopt;
}

std::optional<std::string> readCommand(const Words& words, Command& command) {
    if (words.size() < 2) return "expected FRAME COMMAND";
    std::optional<long> frame = readLong(words[0]);
    if (!frame || *frame < 0) return "frame '" + words[0] + "' is not a number from 0";
    auto kind = commandWords().find(words[1]);
    if (kind == commandWords().end()) return "unknown command '" + words[1] + "'";
    command.frame = *frame;
    command.kind = kind->second;
    if (command.kind == CommandKind::Shoot) return readShot(words, command);
    if (words.size() != 2) return words[1] + " takes no arguments";
    return std::nullopt;
}

}  // namespace

ParsedScript parseInputScript(std::istream& in) {
    ParsedScript script;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Blank and comment lines count too, so that an error names the line as an editor shows
        // it.
        ++number;
        Words words = splitWords(line);
        if (words.empty()) continue;
        Command command;
        if (std::optional<std::string> problem = readCommand(words, command)) {
            // Commands read before the bad line are dropped, so a caller never gets part of a
            // script.
            script.commands.clear();
            script.error = ScriptError{number, *problem};
            return script;
        }
        script.commands.push_back(command);
    }
    // Lines may stand in any order in the file. The sort has to be stable: for frames 5, 2, 5 the
    // result is 2 and then both 5s as they were written.
    std::stable_sort(script.commands.begin(), script.commands.end(),
                     [](const Command& a, const Command& b) { return a.frame < b.frame; });
    return script;
}

}  // namespace zavro::sim
