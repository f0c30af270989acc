/*
 * Turns the text of a layout file into a tree of live widgets. The text is parsed, then readWidget
 * walks it recursively: it picks a maker by the object's type, lets it create and fill one widget,
 * and hangs the children beneath it. Makers share readCommon, readLayout and readScrollView,
 * layered as list views build on scroll views and those on layouts. One Resolve function, made per
 * call, travels down the walk to turn picture names into asset paths. Once the tree stands, its
 * timelines are registered under the file's name.
 */
#include "engine/ui/widgets/WidgetReader.h"

#include <algorithm>
#include <functional>
#include <map>

#include "engine/files/FileUtils.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ImageView.h"
#include "engine/ui/widgets/Label.h"
#include "engine/ui/widgets/LabelAtlas.h"
#include "engine/ui/widgets/LayoutActionManager.h"
#include "engine/ui/widgets/LayoutJson.h"
#include "engine/ui/widgets/LayoutTimelineReader.h"
#include "engine/ui/widgets/ListView.h"
#include "engine/ui/widgets/LoadingBar.h"

namespace stage::ui {

namespace {

using namespace layoutjson;
using Resolve = std::function<std::string(const std::string&)>;

// Bound for widths, heights, text boxes, inner containers and list margins.
constexpr float kLargestSize = 1e6f;
constexpr int kLargestCell = 4096;
// Far beyond any layout's use; a larger scale only makes a widget cover
// the screen many thousand times over.
constexpr float kLargestScale = 100;

// Keeps the trailing slash so that a name can be appended directly: "ui/shop/main.json" gives
// "ui/shop/". A path without a slash gives the empty string, which leaves names relative to the
// asset root.
std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Size, anchor and touch default to what the fresh widget already has, so a file that omits them
// keeps the kind's own settings. The other defaults are fixed here. The child's z is not read
// here, because readWidget passes it to addChild.
void readCommon(const json& object, Widget& widget) {
    widget.setName(text(object, "name", ""));
    widget.setTag(integer(object, "tag", kInvalidTag));
    widget.setContentSize({number(object, "width", widget.getContentSize().width, 0, kLargestSize),
                           number(object, "height", widget.getContentSize().height, 0, kLargestSize)});
    widget.setPosition(number(object, "x", 0), number(object, "y", 0));
    widget.setAnchorPoint({number(object, "anchorX", widget.getAnchorPoint().x),
                           number(object, "anchorY", widget.getAnchorPoint().y)});
    // Negative scales are within range, so a file can mirror a widget.
    widget.setScale(number(object, "scaleX", 1, -kLargestScale, kLargestScale),
                    number(object, "scaleY", 1, -kLargestScale, kLargestScale));
    widget.setRotation(number(object, "rotation", 0));
    widget.setVisible(flag(object, "visible", true));
    // The 0 to 255 range keeps the cast within an unsigned char; the fraction is cut, so 127.9
    // becomes 127.
    widget.setOpacity(static_cast<unsigned char>(number(object, "opacity", 255, 0, 255)));
    if (auto c = color(object, "color")) widget.setColor(*c);
    widget.setTouchEnabled(flag(object, "touchEnabled", widget.isTouchEnabled()));
    widget.setEnabled(flag(object, "enabled", true));
}

void readLayout(const json& object, Layout& layout, const Resolve& resolve) {
    if (auto c = color(object, "backgroundColor")) {
        // The opacity is looked up only when there is a background colour, since it becomes that
        // colour's alpha; on its own it has no effect.
        auto alpha = static_cast<unsigned char>(number(object, "backgroundOpacity", 255, 0, 255));
        layout.setBackgroundColor({c->r, c->g, c->b, alpha});
    }
    if (auto picture = text(object, "backgroundImage")) layout.setBackgroundImage(resolve(*picture));
    layout.setClippingEnabled(flag(object, "clipping", layout.isClippingEnabled()));
}

void readScrollView(const json& object, ScrollView& view) {
    // Only the exact word "horizontal" selects that direction; a missing or misspelt one scrolls
    // vertically.
    view.setDirection(text(object, "direction", "") == "horizontal" ? ScrollDirection::Horizontal
                                                                     : ScrollDirection::Vertical);
    view.setInnerContainerSize({number(object, "innerWidth", 0, 0, kLargestSize),
                                number(object, "innerHeight", 0, 0, kLargestSize)});
    view.setBounceEnabled(flag(object, "bounce", false));
}

Widget* makeLayout(const json& object, const Resolve& resolve) {
    Layout* layout = Layout::create();
    readCommon(object, *layout);
    readLayout(object, *layout, resolve);
    return layout;
}

Widget* makeScrollView(const json& object, const Resolve& resolve) {
    ScrollView* view = ScrollView::create();
    readCommon(object, *view);
    readLayout(object, *view, resolve);
    readScrollView(object, *view);
    return view;
}

Widget* makeListView(const json& object, const Resolve& resolve) {
    ListView* list = ListView::create();
    readCommon(object, *list);
    readLayout(object, *list, resolve);
    readScrollView(object, *list);
    list->setItemsMargin(number(object, "margin", 0, 0, kLargestSize));
    return list;
}

Widget* makeButton(const json& object, const Resolve& resolve) {
    Button* button = Button::create();
    readCommon(object, *button);
    // The three pictures are loaded in one call, so a state the file leaves out is passed as an
    // empty name to keep the others in their places.
    auto picture = [&](const char* key) {
        auto name = text(object, key);
        return name ? resolve(*name) : std::string();
    };
    button->loadTextures(picture("normal"), picture("pressed"), picture("disabled"));
    button->setPressedActionEnabled(flag(object, "pressZoom", false));
    button->setBright(flag(object, "bright", true));
    button->setSelected(flag(object, "selected", false));
    // Without a title the font size and title colour are not read either.
    if (auto title = text(object, "title")) {
        button->setTitleText(*title);
        button->setTitleFontSize(number(object, "titleFontSize", 24, 1, 512));
        if (auto c = color(object, "titleColor")) button->setTitleColor(*c);
    }
    return button;
}

Widget* makeImageView(const json& object, const Resolve& resolve) {
    ImageView* image = ImageView::create();
    readCommon(object, *image);
    if (auto picture = text(object, "picture")) image->loadTexture(resolve(*picture));
    return image;
}

Widget* makeLoadingBar(const json& object, const Resolve& resolve) {
    LoadingBar* bar = LoadingBar::create();
    readCommon(object, *bar);
    if (auto picture = text(object, "picture")) bar->loadTexture(resolve(*picture));
    bar->setPercent(number(object, "percent", 0));
    bar->setDirection(text(object, "direction", "") == "right" ? LoadingBarDirection::Right
                                                                : LoadingBarDirection::Left);
    return bar;
}

TextHAlignment hAlignment(const std::string& name) {
    if (name == "center") return TextHAlignment::Center;
    if (name == "right") return TextHAlignment::Right;
    return TextHAlignment::Left;
}

TextVAlignment vAlignment(const std::string& name) {
    if (name == "center") return TextVAlignment::Center;
    if (name == "bottom") return TextVAlignment::Bottom;
    return TextVAlignment::Top;
}

Widget* makeLabel(const json& object, const Resolve& resolve) {
    Label* label = Label::create(text(object, "text", ""), number(object, "fontSize", 20, 1, 512));
    // A null here makes readWidget drop the label together with its children.
    if (!label) return nullptr;
    if (auto font = text(object, "font")) label->setFontFile(resolve(*font));
    label->setTextHorizontalAlignment(hAlignment(text(object, "hAlign", "")));
    label->setTextVerticalAlignment(vAlignment(text(object, "vAlign", "")));
    label->setTextAreaSize({number(object, "boxWidth", 0, 0, kLargestSize),
                            number(object, "boxHeight", 0, 0, kLargestSize)});
    // The label's own size wins over the file's.
    Size size = label->getContentSize();
    readCommon(object, *label);
    // The size was taken after text, font and box were set and before readCommon, which writes any
    // width and height from the file. Putting it back last undoes just that part and keeps the
    // position, scale and the rest.
    label->setContentSize(size);
    return label;
}

Widget* makeLabelAtlas(const json& object, const Resolve& resolve) {
    LabelAtlas* atlas = LabelAtlas::create();
    readCommon(object, *atlas);
    auto charMap = text(object, "charMap");
    std::string start = text(object, "startChar", "0");
    // Without a character map the text and cell sizes are ignored, and the widget stays as create
    // and readCommon left it.
    if (charMap) {
        atlas->setProperty(text(object, "text", ""), resolve(*charMap),
                           std::clamp(integer(object, "itemWidth", 0), 0, kLargestCell),
                           std::clamp(integer(object, "itemHeight", 0), 0, kLargestCell),
                           start.empty() ? '0' : static_cast<unsigned char>(start[0]));
    }
    return atlas;
}

using Maker = Widget* (*)(const json&, const Resolve&);

// Built on the first call and then shared. The type in the file must match a key exactly, case
// included; a new kind of widget needs a maker and an entry here.
const std::map<std::string, Maker>& makers() {
    static const std::map<std::string, Maker> table{
        {"Layout", makeLayout},       {"ScrollView", makeScrollView}, {"ListView", makeListView},
        {"Button", makeButton},       {"ImageView", makeImageView},   {"LoadingBar", makeLoadingBar},
        {"Label", makeLabel},         {"LabelAtlas", makeLabelAtlas}};
    return table;
}

// The root has depth 0, so with a limit of 64 an object at depth 64 is still built and one at 65
// is refused. The limit also bounds the recursion on a deeply nested file.
Widget* readWidget(const json& object, const Resolve& resolve, int depth) {
    if (!object.is_object() || depth > kMaxLayoutDepth) return nullptr;
    auto maker = makers().find(text(object, "type", ""));
    if (maker == makers().end()) return nullptr;
    Widget* widget = maker->second(object, resolve);
    if (!widget) return nullptr;
    for (const json& child : array(object, "children")) {
        // A child that yields null is left out and its siblings are still read. The children are
        // added in file order, each with its own z.
        if (Widget* made = readWidget(child, resolve, depth + 1)) {
            widget->addChild(made, integer(child, "z", 0));
        }
    }
    return widget;
}

}  // namespace

Widget* WidgetReader::widgetFromFile(const std::string& file) {
    return widgetFromString(FileUtils::getString(file), file);
}

Widget* WidgetReader::widgetFromString(const std::string& text, const std::string& file) {
    // The false turns parse exceptions off: bad text comes back as a discarded value, tested on
    // the next line.
    json document = json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) return nullptr;
    std::string folder = folderOf(file);
    // Holds the folder by reference, so it must not be kept beyond this call. With the file
    // "ui/shop/main.json", "buy.png" becomes "ui/shop/buy.png", while a name that starts with a
    // slash is left as it is.
    Resolve resolve = [&folder](const std::string& name) {
        return name.empty() || name.front() == '/' ? name : folder + name;
    };
    auto root = document.find("root");
    Widget* widget = root != document.end() ? readWidget(*root, resolve, 0) : nullptr;
    // Returning before addLayout means that a layout without a usable root registers no actions.
    if (!widget) return nullptr;
    LayoutActionManager::getInstance().addLayout(file, widget, readLayoutTimelines(document, resolve));
    return widget;
}

}  // namespace stage::ui
