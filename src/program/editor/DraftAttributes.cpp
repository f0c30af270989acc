/*
 * Lists the attributes of devils, blocks and the level record in three tables, checks the text of
 * a value against a table row, and writes numbers and points as text. valueProblem chooses its
 * check by the row's type; just the two number types use min and max, while points are held
 * against the design canvas. The order of the rows counts as well, because attributeOrder hands it
 * out for placing new attributes. The writers at the end produce the same forms that the checks
 * read.
 */
#include "program/editor/DraftAttributes.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/DesignCanvas.h"

namespace zavro::editor {

namespace {

using T = AttributeType;

// The design canvas, which every position and point lies on.
constexpr double kWidth = DesignCanvas::screenWidth;
constexpr double kHeight = DesignCanvas::screenHeight;

// Each row gives name, type, min, max, required and meaning. Text, Point, PointList and ItemList
// rows carry 0, 0 because valueProblem does not look at their limits.
const std::vector<AttributeSpec> kDevil = {
    {"px", T::Real, 0, kWidth, true, "x of the devil"},
    {"py", T::Real, 0, kHeight, true, "y of the devil"},
    {"collideName", T::Text, 0, 0, true, "figure: armature and collision shape"},
    {"isYing", T::Integer, 0, 6, true, "devil kind"},
    {"blood", T::Integer, 1, 999, false, "hit points (kind 2)"},
    {"moveSpeed", T::Real, 0, 1000, false, "unused by the game"},
    {"roadLinkPoints", T::PointList, 0, 0, false, "unused by the game"},
};

// A new row belongs where the files write the attribute, not simply at the end: its place here
// becomes its rank when an element gains the attribute.
const std::vector<AttributeSpec> kBlock = {
    {"blockName", T::Text, 0, 0, true, "picture, also the body's size"},
    {"px", T::Real, 0, kWidth, true, "x of the block's centre"},
    {"py", T::Real, 0, kHeight, true, "y of the block's centre"},
    {"blockType", T::Integer, 0, 6, true, "0 wall, 1 deadly, 2 bomb, 3 sprint, 4 collectible, 5 time bonus, 6 time penalty"},
    {"blockAngel", T::Integer, -359, 359, false, "turn in degrees; a sprint block's launch direction"},
    {"blockExplodeRange", T::Real, 0, kWidth, false, "explosion radius of a bomb"},
    {"blockSpeed", T::Real, 0, 1000, false, "pixels per second along the route; a circle takes 180 / speed seconds"},
    {"roadLinkPoints", T::PointList, 0, 0, false, "route"},
    {"roadLoop", T::Flag, 0, 1, false, "1: the route is closed; 0: back and forth"},
    {"center", T::Point, 0, 0, false, "circles around this point"},
    {"clockwise", T::Integer, -1, 1, false, "1: clockwise; otherwise counter-clockwise"},
    {"rotate", T::Flag, 0, 1, false, "0: keeps its orientation while circling"},
    {"rotateLoop", T::Flag, 0, 1, false, "1: a sprint block keeps turning"},
    {"rotateSpeed", T::Real, -10, 10, false, "turn per tick in 1/32 radian"},
};

const std::vector<AttributeSpec> kRecord = {
    {"world_id", T::Integer, 1, 5, true, "world"},
    {"level_id", T::Integer, 1, 20, true, "level within the world"},
    {"level_type", T::Integer, 1, 999, false, "1 bullets, 2 countdown, above 9 a countdown of that many seconds"},
    {"referred_xml", T::Text, 0, 0, false, "layout name, at most 20 characters"},
    {"default_bullet", T::Integer, 0, 8, false, "bullet kind"},
    {"bullets", T::Integer, 0, 99, false, "bullets supplied"},
    {"bronze_score", T::Integer, 0, 9999999, false, "score for one star"},
    {"silver_score", T::Integer, 0, 9999999, false, "score for two stars"},
    {"gold_score", T::Integer, 0, 9999999, false, "score for three stars"},
    {"assist_items", T::ItemList, 0, 0, false, "items offered before the level, joined by /"},
    {"disenable_energy", T::Flag, 0, 1, false, "1: the energy gauge does not fill"},
    {"bullet_tutorial", T::Integer, 0, 6, false, "bullet kind the tutorial presents"},
    {"devil_block_tutorial", T::Integer, 0, 99999, false, "devil or block tutorial shown"},
};

// The whole text must be a decimal integer: "12", "-3" and "+5" pass, "12a", "1.5" and " 5" do
// not. `out` may be overwritten even when the answer is false.
bool wholeNumber(const std::string& text, long& out) {
    // strtol converts nothing from an empty text and leaves `end` on the terminator, which would
    // otherwise pass as the number 0.
    if (text.empty()) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an older error would make
    // a good number fail.
    errno = 0;
    out = std::strtol(text.c_str(), &end, 10);
    // The white space test is needed because strtol skips leading blanks without complaint.
    return errno == 0 && *end == '\0' && !std::isspace(static_cast<unsigned char>(text[0]));
}

// Takes what strtod takes, so "1e2" is 100. The isfinite test refuses "inf" and "nan", and also
// "1e999", which overflows to infinity.
bool decimalNumber(const std::string& text, double& out) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return *end == '\0' && std::isfinite(out);
}

// Keeps empty pieces and returns at least one piece: "1_2;" split at ; gives "1_2" and "", and an
// empty text gives one empty piece. The callers rely on this to refuse doubled or trailing
// delimiters.
std::vector<std::string> pieces(const std::string& text, char delimiter) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(delimiter, start)) != std::string::npos; start = end + 1) {
        out.push_back(text.substr(start, end - start));
    }
    out.push_back(text.substr(start));
    return out;
}

// Both edges of the canvas count as inside. "10_20" has two whole pieces; "10_20_30" fails on the
// count and "10.5_20" on the fraction.
bool pointFits(const std::string& text) {
    std::vector<std::string> xy = pieces(text, '_');
    long x = 0;
    long y = 0;
    return xy.size() == 2 && wholeNumber(xy[0], x) && wholeNumber(xy[1], y) && x >= 0 && x <= kWidth && y >= 0 &&
           y <= kHeight;
}

std::string range(const AttributeSpec& spec) {
    return numberText(spec.min) + " to " + numberText(spec.max);
}

}  // namespace

const std::vector<AttributeSpec>& devilAttributes() { return kDevil; }
const std::vector<AttributeSpec>& blockAttributes() { return kBlock; }
const std::vector<AttributeSpec>& recordAttributes() { return kRecord; }

const std::vector<AttributeSpec>& attributesOf(DraftObjectKind kind) {
    return kind == DraftObjectKind::Devil ? kDevil : kBlock;
}

// The pointer leads into `specs` itself, so it is good for as long as that list; the three tables
// here last for the whole run.
const AttributeSpec* findAttribute(const std::vector<AttributeSpec>& specs, std::string_view name) {
    for (const AttributeSpec& spec : specs) {
        if (spec.name == name) return &spec;
    }
    return nullptr;
}

// The views refer to the same characters as the names in `specs`, not to copies.
std::vector<std::string_view> attributeOrder(const std::vector<AttributeSpec>& specs) {
    std::vector<std::string_view> order;
    for (const AttributeSpec& spec : specs) order.push_back(spec.name);
    return order;
}

std::optional<std::string> valueProblem(const AttributeSpec& spec, const std::string& value) {
    const std::string name(spec.name);
    switch (spec.type) {
    case T::Integer: {
        long number = 0;
        // The limits are compared only after wholeNumber has succeeded, and both ends are allowed:
        // blood takes 1 and 999 but not 0 or 1000.
        if (wholeNumber(value, number) && number >= spec.min && number <= spec.max) return std::nullopt;
        return name + " must be a whole number from " + range(spec);
    }
    case T::Real: {
        double number = 0;
        if (decimalNumber(value, number) && number >= spec.min && number <= spec.max) return std::nullopt;
        return name + " must be a number from " + range(spec);
    }
    case T::Flag:
        if (value == "0" || value == "1") return std::nullopt;
        return name + " must be 0 or 1";
    case T::Text:
        if (!value.empty()) return std::nullopt;
        return name + " must not be empty";
    case T::Point:
        if (pointFits(value)) return std::nullopt;
        return name + " must be a point x_y on the canvas (0..640, 0..960)";
    case T::PointList:
        // An empty value yields one empty piece and is refused, so a route without points cannot
        // be written as an empty attribute.
        for (const std::string& point : pieces(value, ';')) {
            if (!pointFits(point)) return name + " must be points x_y on the canvas joined by ;";
        }
        return std::nullopt;
    case T::ItemList:
        // Ids have no upper limit here beyond what fits a long; whether an item with that id
        // exists is not checked.
        for (const std::string& item : pieces(value, '/')) {
            long id = 0;
            if (!wholeNumber(item, id) || id < 0) return name + " must be item ids joined by /";
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::string numberText(double value) {
    // Rounding comes first, so that the choice between whole and fractional form sees the value to
    // be written: 1.999 becomes 2 and is written "2", not "2.00".
    const double rounded = std::round(value * 100) / 100;
    char text[64];
    if (rounded == std::floor(rounded) && std::fabs(rounded) < 1e15) {
        // A small negative such as -0.001 rounds to minus zero, which would print as "-0"; it is
        // replaced by plain zero.
        std::snprintf(text, sizeof text, "%.0f", rounded == 0 ? 0.0 : rounded);
    } else {
        // 1.5 is printed as "1.50" and loses its last zero, while 1.25 stays as it is.
        std::snprintf(text, sizeof text, "%.2f", rounded);
        std::string trimmed = text;
        while (trimmed.back() == '0') trimmed.pop_back();
        return trimmed;
    }
    return text;
}

// Rounds to whole numbers, halves away from zero, because pointFits refuses fractions: (12.5,
// 40.2) becomes "13_40". Nothing is clamped, so a point off the canvas gives text that
// valueProblem refuses.
std::string pointText(stage::Vec2 point) {
    return std::to_string(std::lround(point.x)) + "_" + std::to_string(std::lround(point.y));
}

// The ; goes in front of each point but the first. No points give an empty string, which does not
// pass as a PointList.
std::string pointListText(const std::vector<stage::Vec2>& points) {
    std::string out;
    for (const stage::Vec2& point : points) out += (out.empty() ? "" : ";") + pointText(point);
    return out;
}

}  // namespace zavro::editor
