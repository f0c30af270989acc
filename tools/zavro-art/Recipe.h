#pragma once
// Reads pictures from the JSON of the art recipes (the vocabulary is
// described in the assets' README). A layer may name styles (sets of keys
// it takes unless it gives them itself) and use components (named layer
// lists with parameters, "$name" in their text), both from the library
// that the recipe files share. Any fault stops with a RecipeError that
// says where: "layer 2.1: \"fill\" must be ...". Unknown keys are faults,
// because a misspelt key would otherwise be silently dropped.
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "Model.h"

namespace zavro::art {

struct RecipeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Library {
    nlohmann::json styles = nlohmann::json::object();      // name -> object of layer keys
    nlohmann::json components = nlohmann::json::object();  // name -> {"params": {...}, "layers": [...]}
};

// The families behind the recipes' font names: "cjk" (the game's font,
// which has Chinese) and "latin" (a bold fallback for digits and words).
inline constexpr const char* kCjkFamily = "WenQuanYi Micro Hei";
inline constexpr const char* kLatinFamily = "DejaVu Sans";

Picture readPicture(const nlohmann::json& entry, const Library& library);

}  // namespace zavro::art
