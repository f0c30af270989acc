/*
 * Turns SVG-style path text into absolute move, line, curve and close operations. Scanner splits
 * the text into command letters and numbers, while parsePathText tracks the current point and the
 * sub-path's start to resolve relative coordinates. Any malformed part rejects the whole path.
 */
#include "PathText.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace zavro::art {

namespace {

// Keeps a reference to the text, which must outlive the scanner.
class Scanner {
public:
    explicit Scanner(const std::string& text) : text_(text) {}

    void skipSpace() {
        while (at_ < text_.size() && (std::isspace(static_cast<unsigned char>(text_[at_])) || text_[at_] == ',')) ++at_;
    }
    bool done() {
        skipSpace();
        return at_ >= text_.size();
    }
    bool nextIsNumber() {
        skipSpace();
        if (at_ >= text_.size()) return false;
        const char c = text_[at_];
        return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.';
    }
    // Does no bounds check: call it only after done() has returned false, which also leaves the
    // position on a character that is not a space or comma.
    char command() { return text_[at_++]; }
    std::optional<double> number() {
        if (!nextIsNumber()) return std::nullopt;
        const char* start = text_.c_str() + at_;
        char* end = nullptr;
        // Conversion stops at the first character that cannot continue the number, so "10-5" reads
        // as 10 and then -5 with no separator.
        const double value = std::strtod(start, &end);
        if (end == start || !std::isfinite(value) || std::fabs(value) > 100000) return std::nullopt;
        at_ += static_cast<std::size_t>(end - start);
        return value;
    }

private:
    const std::string& text_;
    std::size_t at_ = 0;
};

}  // namespace

std::optional<Path> parsePathText(const std::string& text) {
    Scanner scan(text);
    Path path;
    double x = 0, y = 0, startX = 0, startY = 0;
    char current = 0;
    while (!scan.done()) {
        if (!scan.nextIsNumber()) {
            current = scan.command();
        } else if (current == 0 || current == 'Z' || current == 'z') {
            return std::nullopt;  // numbers before any command
        }
        const bool relative = std::islower(static_cast<unsigned char>(current));
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(current)));
        // Entries match the letters in the string below by position, and none may exceed the six
        // places in `v`.
        const int counts[] = {2, 2, 1, 1, 6, 4, 0};
        const char* names = "MLHVCQZ";
        // strchr also finds the terminator, so a zero byte would index past the counts without
        // this test.
        const char* found = upper ? std::strchr(names, upper) : nullptr;
        if (!found) return std::nullopt;
        double v[6];
        for (int i = 0; i < counts[found - names]; ++i) {
            const std::optional<double> n = scan.number();
            if (!n) return std::nullopt;
            v[i] = *n;
        }
        // The current point moves only after all of a command's points are resolved, so both
        // controls and the end of a relative curve start from the same place.
        auto point = [&](int i) {
            if (relative) v[i] += x, v[i + 1] += y;
        };
        PathOp op;
        switch (upper) {
            case 'M':
                point(0);
                op = {PathOp::Kind::move, {v[0], v[1]}};
                startX = x = v[0], startY = y = v[1];
                // Case is kept, so "m10 10 5 0" moves to (10, 10) and then draws a line to (15,
                // 10).
                current = relative ? 'l' : 'L';  // further pairs are lines
                break;
            case 'L':
                point(0);
                op = {PathOp::Kind::line, {v[0], v[1]}};
                x = v[0], y = v[1];
                break;
            case 'H':
                x = relative ? x + v[0] : v[0];
                op = {PathOp::Kind::line, {x, y}};
                break;
            case 'V':
                y = relative ? y + v[0] : v[0];
                op = {PathOp::Kind::line, {x, y}};
                break;
            case 'C':
                point(0), point(2), point(4);
                op = {PathOp::Kind::curve, {v[0], v[1], v[2], v[3], v[4], v[5]}};
                x = v[4], y = v[5];
                break;
            case 'Q': {
                point(0), point(2);
                // A quadratic curve becomes the same cubic by putting each control two thirds of
                // the way from an end to the single control. From (0, 0) with control (30, 30) and
                // end (60, 0), they are (20, 20) and (40, 20).
                const double c1x = x + 2.0 / 3 * (v[0] - x), c1y = y + 2.0 / 3 * (v[1] - y);
                const double c2x = v[2] + 2.0 / 3 * (v[0] - v[2]), c2y = v[3] + 2.0 / 3 * (v[1] - v[3]);
                op = {PathOp::Kind::curve, {c1x, c1y, c2x, c2y, v[2], v[3]}};
                x = v[2], y = v[3];
                break;
            }
            default:
                op = {PathOp::Kind::close, {}};
                // Closing returns to the sub-path's start, so a relative command after it is
                // measured from there.
                x = startX, y = startY;
                break;
        }
        // A path must open with a move, since the other commands need a current point.
        if (path.empty() && op.kind != PathOp::Kind::move) return std::nullopt;
        path.push_back(op);
    }
    // Text holding only spaces or commas gets this far without an operation and is refused too.
    if (path.empty()) return std::nullopt;
    return path;
}

}  // namespace zavro::art
