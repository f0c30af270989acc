#pragma once
// UIHelper: lookups in a widget tree, depth first, the root included; null
// when the root is null or nothing matches.
#include <string>

#include "engine/ui/widgets/Widget.h"

namespace stage::ui::UIHelper {

Widget* seekWidgetByName(Widget* root, const std::string& name);
Widget* seekWidgetByTag(Widget* root, int tag);

// The same, cast to the kind expected: null when the widget is of another kind.
template <class T>
T* seekWidget(Widget* root, const std::string& name) {
    return dynamic_cast<T*>(seekWidgetByName(root, name));
}

}  // namespace stage::ui::UIHelper
