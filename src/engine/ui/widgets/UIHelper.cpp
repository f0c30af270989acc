/*
 * Both lookups forward to the root widget's own search, testing for null first because a member
 * call needs an object.
 */
#include "engine/ui/widgets/UIHelper.h"

namespace stage::ui::UIHelper {

Widget* seekWidgetByName(Widget* root, const std::string& name) {
    return root ? root->findWidget(name) : nullptr;
}

Widget* seekWidgetByTag(Widget* root, int tag) { return root ? root->findWidgetByTag(tag) : nullptr; }

}  // namespace stage::ui::UIHelper
