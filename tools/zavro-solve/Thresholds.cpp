/*
 * Derives rounded star scores from a level's two point figures and patches them into catalogue
 * text. The patching scans the source with regular expressions and copies the stretches between
 * level elements unchanged, so layout survives. Elements are matched to the map by the id pair
 * read from them, and keys that matched none are appended for the caller.
 */
#include "Thresholds.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <regex>
#include <set>
#include <vector>

namespace zavro::solve {

namespace {

constexpr int kStep = 500;
constexpr int kGoldShareInPercent = 85;

int roundedDown(int points) { return std::max(points, 0) / kStep * kStep; }

std::optional<int> attribute(const std::string& element, const std::string& name) {
    std::smatch found;
    // The whitespace in front keeps a longer attribute name that merely ends in this one from
    // matching.
    if (!std::regex_search(element, found, std::regex("\\s" + name + "=\"(-?[0-9]+)\""))) return std::nullopt;
    int value = 0;
    const std::string digits = found[1].str();
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // A number that overflows int counts as absent, which leaves its element unpatched.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

// Sets the attribute's value, or adds it before the element's end.
std::string withAttribute(std::string element, const std::string& name, int value) {
    std::smatch found;
    if (std::regex_search(element, found, std::regex("\\s" + name + "=\"([^\"]*)\""))) {
        std::size_t at = static_cast<std::size_t>(found.position(1));
        return element.replace(at, static_cast<std::size_t>(found.length(1)), std::to_string(value));
    }
    std::size_t end = element.rfind("/>");
    if (end == std::string::npos) end = element.rfind('>');
    return element.insert(end, " " + name + "=\"" + std::to_string(value) + "\"");
}

}  // namespace

Thresholds thresholdsFor(int devilPoints, int bestScore) {
    Thresholds t;
    t.bronze = std::min(roundedDown(devilPoints), std::max(bestScore, 0));
    int gold = roundedDown(bestScore * kGoldShareInPercent / 100);
    // The cap is applied last, so it beats the 500 gap: devils 3200 and best 3300 give bronze
    // 3000, raise gold from 2500 to 3500, then cut it to 3300.
    t.gold = std::min(std::max(gold, t.bronze + kStep), std::max(bestScore, t.bronze));
    // Rounding can fall below a bronze that was capped at the best: with 1000 and 700, bronze and
    // gold are both 700, the midpoint rounds to 500, and the clamp restores 700.
    t.silver = std::clamp(roundedDown((t.bronze + t.gold) / 2), t.bronze, t.gold);
    return t;
}

std::string withThresholds(const std::string& source, const std::map<std::pair<int, int>, Thresholds>& levels,
                           std::vector<std::pair<int, int>>& missing) {
    std::string out;
    std::set<std::pair<int, int>> seen;
    std::size_t at = 0;
    std::regex element("<level\\s[^>]*>");
    for (std::sregex_iterator it(source.begin(), source.end(), element), end; it != end; ++it) {
        std::string text = it->str();
        out += source.substr(at, static_cast<std::size_t>(it->position()) - at);
        at = static_cast<std::size_t>(it->position() + it->length());
        std::optional<int> world = attribute(text, "world_id"), level = attribute(text, "level_id");
        auto found = world && level ? levels.find({*world, *level}) : levels.end();
        if (found != levels.end()) {
            seen.insert(found->first);
            text = withAttribute(text, "bronze_score", found->second.bronze);
            text = withAttribute(text, "silver_score", found->second.silver);
            text = withAttribute(text, "gold_score", found->second.gold);
        }
        out += text;
    }
    out += source.substr(at);
    // Keys are appended in map order, after whatever the caller's vector already holds.
    for (const auto& [key, thresholds] : levels) {
        if (!seen.count(key)) missing.push_back(key);
    }
    return out;
}

}  // namespace zavro::solve
