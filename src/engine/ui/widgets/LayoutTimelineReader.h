#pragma once
// Reads the "actions" list of a layout file into timelines (the format is
// in assets/README.md). Entries without a name, or repeating one, are
// skipped; so are tracks without a widget name and keys that are not
// objects. Picture names are resolved as the reader's `resolve` says.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ui/widgets/LayoutTimeline.h"

namespace stage::ui {

inline constexpr float kDefaultFramesPerSecond = 60;

std::vector<LayoutTimeline> readLayoutTimelines(const nlohmann::json& document,
                                                const std::function<std::string(const std::string&)>& resolve);

}  // namespace stage::ui
