#include "Recipe.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace zavro::art {

namespace {

using json = nlohmann::json;

std::optional<int> wholeNumber(const json& value, int low, int high) {
    if (!value.is_number_integer()) return std::nullopt;
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(high)) {
        return std::nullopt;
    }
    const std::int64_t number = value.get<std::int64_t>();
    if (number < low || number > high) return std::nullopt;
    return static_cast<int>(number);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<Colour> colourOf(const json& value) {
    if (!value.is_string()) return std::nullopt;
    const std::string text = value.get<std::string>();
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    std::uint8_t channels[3];
    for (int i = 0; i < 3; ++i) {
        const int high = hexDigit(text[1 + 2 * i]);
        const int low = hexDigit(text[2 + 2 * i]);
        if (high < 0 || low < 0) return std::nullopt;
        channels[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return Colour{channels[0], channels[1], channels[2]};
}

std::optional<Shape> shapeOf(const json& value) {
    if (value == "rect") return Shape::rect;
    if (value == "circle") return Shape::circle;
    if (value == "ring") return Shape::ring;
    return std::nullopt;
}

// The file is written below the output folder, so it may not leave it.
bool isSafeFile(const std::string& file) {
    const std::string suffix = ".png";
    if (file.size() <= suffix.size() ||
        file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return false;
    }
    std::istringstream parts(file);
    for (std::string part; std::getline(parts, part, '/');) {
        if (part.empty() || part == "." || part == "..") return false;
    }
    return file.back() != '/' && file.find('\\') == std::string::npos && file.find('\0') == std::string::npos;
}

// Reads one recipe into `recipe`; the fault when it does not read.
std::string readRecipe(const json& entry, PictureRecipe& recipe) {
    if (!entry.is_object()) return "is not an object";
    static const std::set<std::string> known = {"file", "width",  "height",     "shape",
                                                "fill", "border", "borderWidth"};
    for (const auto& item : entry.items()) {
        if (!known.count(item.key())) return "has the unknown key \"" + item.key() + "\"";
    }
    for (const char* key : {"file", "width", "height", "shape", "fill"}) {
        if (!entry.contains(key)) return "lacks the required \"" + std::string(key) + "\"";
    }
    if (!entry["file"].is_string() || !isSafeFile(entry["file"].get<std::string>())) {
        return "\"file\" must be a relative path ending in .png, without \".\" or \"..\" parts";
    }
    recipe.file = entry["file"].get<std::string>();
    const std::string side = " must be a whole number from 1 to " + std::to_string(kMaxPictureSide);
    std::optional<int> width = wholeNumber(entry["width"], 1, kMaxPictureSide);
    if (!width) return "\"width\"" + side;
    std::optional<int> height = wholeNumber(entry["height"], 1, kMaxPictureSide);
    if (!height) return "\"height\"" + side;
    recipe.width = *width;
    recipe.height = *height;
    std::optional<Shape> shape = shapeOf(entry["shape"]);
    if (!shape) return "\"shape\" must be \"rect\", \"circle\" or \"ring\"";
    recipe.shape = *shape;
    std::optional<Colour> fill = colourOf(entry["fill"]);
    if (!fill) return "\"fill\" must be a colour written #rrggbb";
    recipe.fill = *fill;
    std::optional<Colour> border = colourOf(entry.value("border", json("#000000")));
    if (!border) return "\"border\" must be a colour written #rrggbb";
    recipe.border = *border;
    const int widest = std::min(recipe.width, recipe.height) / 2;
    std::optional<int> borderWidth = wholeNumber(entry.value("borderWidth", json(0)), 0, widest);
    if (!borderWidth) return "\"borderWidth\" must be a whole number from 0 to " + std::to_string(widest);
    recipe.borderWidth = *borderWidth;
    return "";
}

}  // namespace

RecipeBook parseRecipeBook(const std::string& text) {
    const json document = json::parse(text, nullptr, false);
    if (document.is_discarded()) return {{}, "not a JSON document"};
    if (!document.is_object() || !document.contains("pictures") || !document["pictures"].is_array()) {
        return {{}, "no \"pictures\" list"};
    }
    RecipeBook book;
    std::set<std::string> files;
    int number = 0;
    for (const json& entry : document["pictures"]) {
        ++number;
        PictureRecipe recipe;
        std::string fault = readRecipe(entry, recipe);
        if (fault.empty() && !files.insert(recipe.file).second) fault = "repeats a file named before";
        if (!fault.empty()) {
            std::string name = "picture " + std::to_string(number);
            if (!recipe.file.empty()) name += " (" + recipe.file + ")";
            return {{}, name + " " + fault};
        }
        book.pictures.push_back(recipe);
    }
    return book;
}

}  // namespace zavro::art
