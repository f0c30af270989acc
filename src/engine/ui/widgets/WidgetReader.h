#pragma once
// WidgetReader: builds the widget tree of a layout file (our JSON format,
// described in assets/README.md) and hands the file's actions to the
// LayoutActionManager, bound to that tree. The file is named relative to
// the asset root; the pictures it names are relative to its folder. Safe on
// garbage: a file that is missing, is not JSON or has no known widget at
// its root gives null; a value of the wrong type or out of range takes its
// default; a widget of an unknown type is skipped with its children, and so
// is anything nested deeper than kMaxLayoutDepth.
#include <string>

#include "engine/ui/widgets/Widget.h"

namespace stage::ui {

inline constexpr int kMaxLayoutDepth = 64;

class WidgetReader {
public:
    // The tree, autoreleased, or null.
    static Widget* widgetFromFile(const std::string& file);
    // The same from text; `file` names the actions and the pictures' folder.
    static Widget* widgetFromString(const std::string& text, const std::string& file);
};

}  // namespace stage::ui
