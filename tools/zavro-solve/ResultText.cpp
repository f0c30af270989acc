/*
 * Turns level results into JSON and back, a table, a replay script and live progress bars.
 * resultJson and resultFromJson mirror each other, so a field added to one belongs in the other as
 * well; the play's script is not among them. The bars count the lines they drew, and show and
 * finished both wipe that many first, so other output to the same terminal between calls would
 * upset the drawing.
 */
#include "ResultText.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <sstream>

namespace zavro::solve {

namespace {

constexpr int kBarWidth = 24;

std::string fixed(double value, int decimals) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(decimals) << value;
    return text.str();
}

}  // namespace

std::string levelName(int world, int level) { return std::to_string(world) + "-" + std::to_string(level); }

// The clamp comes before the cast because a negative count would turn into a huge size: -1 gives
// no stars, 5 gives three.
std::string starsText(int stars) { return std::string(static_cast<std::size_t>(std::clamp(stars, 0, 3)), '*'); }

nlohmann::json resultJson(const LevelResult& r) {
    // Seconds are kept to two decimals: 1.2345 becomes 123.45, rounds to 123 and is stored as
    // 1.23.
    nlohmann::json json = {{"level", levelName(r.world, r.level)},
                           {"winnable", r.winnable},
                           {"score", r.score},
                           {"stars", r.stars},
                           {"shots", r.shots},
                           {"frames", r.frames},
                           {"plays", r.plays},
                           {"devilPoints", r.devilPoints},
                           {"seconds", std::round(r.seconds * 100) / 100}};
    // The key is there only for a failed level; resultFromJson reads its absence as an empty
    // error.
    if (!r.error.empty()) json["error"] = r.error;
    return json;
}

// A missing key takes its default, so a partial object still reads, but a key of the wrong type
// makes the JSON library throw.
LevelResult resultFromJson(const nlohmann::json& json) {
    LevelResult r;
    std::string name = json.value("level", "0-0");
    // Undoes levelName: "2-7" gives world 2 and level 7.
    std::sscanf(name.c_str(), "%d-%d", &r.world, &r.level);
    r.winnable = json.value("winnable", false);
    r.score = json.value("score", 0);
    r.stars = json.value("stars", 0);
    r.shots = json.value("shots", 0);
    // The default's type decides the type read, so 0UL keeps the count an unsigned long where a
    // plain 0 would read an int.
    r.frames = json.value("frames", 0UL);
    r.plays = json.value("plays", 0);
    r.devilPoints = json.value("devilPoints", 0);
    r.seconds = json.value("seconds", 0.0);
    r.error = json.value("error", "");
    return r;
}

void printTable(std::ostream& out, const std::vector<LevelResult>& results) {
    // setw holds for the next item only, while left and right stay in force. The widths here must
    // match those of the rows below.
    out << std::left << std::setw(7) << "level" << std::setw(6) << "won" << std::right << std::setw(8) << "score"
        << std::setw(7) << "stars" << std::setw(7) << "shots" << std::setw(8) << "frames" << std::setw(8) << "plays"
        << std::setw(9) << "seconds" << "\n";
    int won = 0, stars = 0;
    for (const LevelResult& r : results) {
        won += r.winnable ? 1 : 0;
        // Only won levels add to the total, though each row shows its own stars either way.
        stars += r.winnable ? r.stars : 0;
        out << std::left << std::setw(7) << levelName(r.world, r.level) << std::setw(6) << (r.winnable ? "yes" : "no")
            << std::right << std::setw(8) << r.score << std::setw(7) << starsText(r.stars) << std::setw(7) << r.shots
            << std::setw(8) << r.frames << std::setw(8) << r.plays << std::setw(9) << fixed(r.seconds, 1);
        if (!r.error.empty()) out << "  " << r.error;
        out << "\n";
    }
    out << won << " of " << results.size() << " levels won, " << stars << " stars\n";
}

std::string scriptText(const LevelResult& r) {
    std::ostringstream text;
    std::string name = levelName(r.world, r.level);
    // Seed and day come from the same constants that solveUsage prints, so both texts give the
    // same replay command.
    text << "# The best play found for level " << name << ": " << r.score << " points, " << r.stars << " stars, "
         << r.shots << " shots, " << r.frames << " frames.\n"
         << "# zavro --headless --level " << name << " --seed " << kSeed << " --today " << kToday
         << " --store NEW-FILE --script THIS-FILE\n";
    for (const std::string& line : r.script) text << line << "\n";
    return text.str();
}

ProgressBars::ProgressBars(std::ostream& out, double budgetSeconds)
    : out_(out), budget_(budgetSeconds), terminal_(::isatty(STDERR_FILENO) == 1) {}

void ProgressBars::clear() {
    // Each step moves the cursor up a line and erases it. This counts on the cursor standing just
    // below the last bar and ends with it where the first one began.
    for (; drawn_ > 0; --drawn_) out_ << "\033[1A\033[2K";
}

void ProgressBars::show(const std::vector<std::pair<LevelResult, SearchProgress>>& running) {
    if (!terminal_) return;
    clear();
    for (const auto& [level, p] : running) {
        // With a budget of 60, 15 seconds fill 24 * 0.25 = 6 cells and leave 18 dots. The clamp
        // holds a search past its budget at 24, so the count of dots cannot go negative.
        int filled = static_cast<int>(kBarWidth * std::clamp(p.seconds / budget_, 0.0, 1.0));
        out_ << std::left << std::setw(6) << levelName(level.world, level.level) << "["
             << std::string(static_cast<std::size_t>(filled), '#')
             << std::string(static_cast<std::size_t>(kBarWidth - filled), '.') << "] " << std::right << std::setw(5)
             << fixed(p.seconds, 0) << " s  shot " << p.depth << "  plays " << p.plays << "  best " << p.bestScore
             << " " << starsText(p.bestStars) << "\n";
        ++drawn_;
    }
    out_.flush();
}

void ProgressBars::finished(const LevelResult& r) {
    if (!terminal_) return;
    clear();
    // This line is not counted in drawn_, so the next clear leaves it standing and new bars appear
    // below it.
    out_ << levelName(r.world, r.level) << ": " << (r.winnable ? "won" : "not won") << ", " << r.score << " points "
         << starsText(r.stars) << " in " << fixed(r.seconds, 1) << " s\n";
}

}  // namespace zavro::solve
