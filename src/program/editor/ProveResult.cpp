/*
 * Turns the solver's output files into one ProveResult, or into a message for the designer. The
 * JSON figures are read first, since they say whether the level was won and under what name; the
 * script, ghost and star scores are looked for only after a win. The first thing found wrong ends
 * the reading.
 */
#include "program/editor/ProveResult.h"

#include <sstream>

#include <nlohmann/json.hpp>
#include <tinyxml2.h>

#include "data/GameLevelData.h"
#include "program/editor/DraftFiles.h"
#include "services/JsonFields.h"

namespace zavro::editor {

namespace {

std::optional<std::string> textOf(const std::string& file) {
    std::string text;
    bool missing = false;
    if (readWholeFile(file, text, missing)) return std::nullopt;
    return text;
}

// A whole number of the object, or nothing when it is absent or not one.
template <typename Number>
std::optional<Number> numberOf(const nlohmann::json& object, const char* name) {
    // A fraction such as 3.0 or a quoted "3" is refused like a missing field, rather than rounded
    // or converted.
    const auto found = object.find(name);
    if (found == object.end() || !found->is_number_integer()) return std::nullopt;
    return found->get<Number>();
}

std::optional<StarScores> starScoresOf(const std::string& file) {
    const std::optional<std::string> text = textOf(file);
    tinyxml2::XMLDocument document;
    // The test for the text comes first because Parse reads through it.
    if (!text || document.Parse(text->c_str(), text->size()) != tinyxml2::XML_SUCCESS || !document.RootElement()) {
        return std::nullopt;
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    // Takes the root's first child, as in a <levels> list, or the root itself when it has no child
    // elements.
    const tinyxml2::XMLElement* level = root->FirstChildElement() ? root->FirstChildElement() : root;
    std::unique_ptr<GameLevelData> record = GameLevelData::createWithXMLItem(level);
    return StarScores{record->getBronzeScore(), record->getSilverScore(), record->getGoldScore()};
}

std::vector<std::string> playLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // Only a "#" in the first column marks a comment; a line that starts with a space is kept.
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    }
    return lines;
}

}  // namespace

std::optional<ProveResult> readProveResult(const ProveFiles& files, std::string& error) {
    const std::optional<std::string> text = textOf(files.json);
    // The comma sets the message and then returns nothing, a form used for each failure below.
    if (!text) return error = "the solver wrote no figures", std::nullopt;
    // With exceptions turned off, broken JSON gives a discarded value, which is not an array, so
    // the next test catches it too.
    const nlohmann::json all = nlohmann::json::parse(*text, nullptr, false);
    if (!all.is_array() || all.size() != 1 || !all[0].is_object()) {
        return error = "the solver's figures are not what it writes (one level's JSON)", std::nullopt;
    }
    const nlohmann::json& level = all[0];
    // Looked at before the figures, so that the solver's own reason is shown and not a complaint
    // about missing fields.
    if (const std::optional<std::string> fault = stringMember(level, "error")) {
        return error = "the solver could not play the draft: " + *fault, std::nullopt;
    }
    ProveResult result;
    const auto winnable = boolMember(level, "winnable");
    const auto name = stringMember(level, "level");
    const auto score = numberOf<int>(level, "score");
    const auto stars = numberOf<int>(level, "stars");
    // These four are required; shots and frames fall back to 0 when they are absent.
    if (!winnable || !name || !score || !stars) {
        return error = "the solver's figures lack the level, whether it was won, its score or its stars", std::nullopt;
    }
    result.winnable = *winnable;
    result.score = *score;
    // A play that was not won earns no star, whatever scores it passed.
    result.stars = result.winnable ? *stars : 0;
    result.shots = numberOf<int>(level, "shots").value_or(0);
    result.frames = numberOf<unsigned long>(level, "frames").value_or(0);
    // A lost level is still a successful reading: script and ghost stay empty and the thresholds
    // unset.
    if (!result.winnable) return result;
    // The file is named after the level in the JSON: "2-5" reads "2-5.txt" here and "2-5.json"
    // among the trails.
    const std::optional<std::string> script = textOf(files.scripts + "/" + *name + ".txt");
    if (!script) return error = "the solver left no script of its best play", std::nullopt;
    result.script = playLines(*script);
    const std::optional<std::string> trails = textOf(files.trails + "/" + *name + ".json");
    std::optional<GhostTrails> ghost =
        trails ? ghostFromJson(nlohmann::json::parse(*trails, nullptr, false)) : std::nullopt;
    if (!ghost) return error = "the solver left no readable ghost of its best play", std::nullopt;
    result.ghost = std::move(*ghost);
    result.thresholds = starScoresOf(files.thresholds);
    if (!result.thresholds) return error = "the solver's star scores cannot be read", std::nullopt;
    return result;
}

}  // namespace zavro::editor
