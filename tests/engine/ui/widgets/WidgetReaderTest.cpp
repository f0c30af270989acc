/*
 * Loads JSON layouts and checks the widget trees that come out, from a complete file to text that
 * is no layout at all. The fixture writes files into a test asset folder, loads them and can put a
 * tree into a touch group. Pictures must be written before the layout is loaded where a test
 * depends on their sizes. A bad root gives no tree, while a bad property or child costs just
 * itself and the rest still loads, so the two kinds of failure have separate tests.
 */
#include "engine/ui/widgets/WidgetReader.h"

#include "engine/sprites/PictureCache.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ImageView.h"
#include "engine/ui/widgets/Label.h"
#include "engine/ui/widgets/LabelAtlas.h"
#include "engine/ui/widgets/ListView.h"
#include "engine/ui/widgets/LoadingBar.h"
#include "engine/ui/widgets/UIHelper.h"
#include "WidgetsFixture.h"

namespace stage::ui::test {
namespace {

using WidgetReaderTest = WidgetsTest;

// One widget of each kind under a single panel. Picture names are relative to the layout's folder,
// except the bar's, which starts with a slash. Keys left out matter too: the button has no size,
// the panel no anchor and the scroll view no direction, so those show where the values come from
// instead.
const char* kEveryKind = R"({
  "root": {"type": "Layout", "name": "Panel", "tag": 7, "width": 640, "height": 960,
           "backgroundColor": "#102030", "backgroundOpacity": 128, "backgroundImage": "bg.png",
           "clipping": true,
    "children": [
      {"type": "Button", "name": "Button_3", "tag": 3, "x": 100, "y": 200, "z": 2,
       "normal": "b_n.png", "pressed": "b_p.png", "disabled": "b_d.png",
       "pressZoom": true, "bright": false, "selected": true, "title": "Go", "titleFontSize": 30,
       "titleColor": "#ff0000", "scaleX": 2, "scaleY": 0.5, "rotation": 30, "opacity": 200,
       "visible": false, "anchorX": 0, "anchorY": 1},
      {"type": "ImageView", "name": "Image_1", "picture": "img.png", "x": 5, "y": 6, "z": -1,
       "color": "#808080"},
      {"type": "LoadingBar", "name": "ProgressBar_6", "picture": "/abs/bar.png", "percent": 40,
       "direction": "right", "width": 120, "height": 10},
      {"type": "LabelAtlas", "name": "Digits", "text": "12", "charMap": "font.png",
       "itemWidth": 23, "itemHeight": 32, "startChar": "-"},
      {"type": "Label", "name": "Title", "text": "hello", "fontSize": 28, "color": "#00ff00",
       "boxWidth": 200, "boxHeight": 50, "hAlign": "center", "vAlign": "bottom"},
      {"type": "ListView", "name": "List", "direction": "horizontal", "width": 300, "height": 100,
       "margin": 8, "touchEnabled": false, "bounce": true,
       "children": [{"type": "Layout", "name": "Item0", "width": 40, "height": 20},
                    {"type": "Layout", "name": "Item1", "width": 40, "height": 20}]},
      {"type": "ScrollView", "name": "Scroll", "width": 100, "height": 100, "innerHeight": 400,
       "clipping": false, "enabled": false,
       "children": [{"type": "ImageView", "name": "Deep"}]}
    ]}
})";

TEST_F(WidgetReaderTest, ReadsEveryKindOfWidgetWithItsProperties) {
    // The background, the disabled button picture and the bar's picture are left unwritten on
    // purpose; the list of missing pictures at the end depends on it.
    assets_.writePng("panelkit/Test/b_n.png", 60, 40);
    assets_.writePng("panelkit/Test/b_p.png", 60, 40);
    assets_.writePng("panelkit/Test/img.png", 12, 8);
    assets_.writePng("panelkit/Test/font.png", 23 * 4, 32);
    // The reference keeps the tree alive for the whole test; the plain pointers found below are
    // good for as long as it does.
    RefPtr<Widget> root = load("panelkit/Test/Every.json", kEveryKind);
    ASSERT_TRUE(root);

    auto* panel = dynamic_cast<Layout*>(root.get());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getName(), "Panel");
    EXPECT_EQ(panel->getTag(), 7);
    EXPECT_EQ(panel->getSize(), Size(640, 960));
    EXPECT_EQ(panel->getAnchorPoint(), Vec2(0, 0));
    ASSERT_TRUE(panel->getBackgroundColor());
    // The color and the opacity are separate keys in the file and come together here, the opacity
    // as the alpha.
    EXPECT_EQ(*panel->getBackgroundColor(), (Color4B{0x10, 0x20, 0x30, 128}));
    EXPECT_EQ(panel->getBackgroundImage(), "panelkit/Test/bg.png");
    EXPECT_TRUE(panel->isClippingEnabled());
    // Neither the panel nor the button says anything about touch in the file: a layout starts with
    // it off, a button with it on.
    EXPECT_FALSE(panel->isTouchEnabled());

    auto* button = UIHelper::seekWidget<Button>(root.get(), "Button_3");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTag(), 3);
    EXPECT_EQ(button->getPosition(), Vec2(100, 200));
    EXPECT_EQ(button->getZOrder(), 2);
    EXPECT_EQ(button->getTextureNormal(), "panelkit/Test/b_n.png");
    EXPECT_EQ(button->getTexturePressed(), "panelkit/Test/b_p.png");
    EXPECT_EQ(button->getTextureDisabled(), "panelkit/Test/b_d.png");
    // Scale does not enter into the size, which stays 60 x 40 although the file scales the button
    // by 2 and 0.5.
    EXPECT_EQ(button->getSize(), Size(60, 40));  // the normal picture's
    EXPECT_TRUE(button->isPressedActionEnabled());
    EXPECT_FALSE(button->isBright());
    EXPECT_TRUE(button->isSelected());
    EXPECT_TRUE(button->isTouchEnabled());
    EXPECT_EQ(button->getTitleText(), "Go");
    EXPECT_EQ(button->getTitleLabel()->getFontSize(), 30);
    EXPECT_EQ(button->getTitleLabel()->getColor(), (Color3B{255, 0, 0}));
    EXPECT_EQ(button->getScaleX(), 2);
    EXPECT_EQ(button->getScaleY(), 0.5f);
    EXPECT_EQ(button->getRotation(), 30);
    EXPECT_EQ(button->getOpacity(), 200);
    EXPECT_FALSE(button->isVisible());
    EXPECT_EQ(button->getAnchorPoint(), Vec2(0, 1));

    auto* image = UIHelper::seekWidget<ImageView>(root.get(), "Image_1");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getTexture(), "panelkit/Test/img.png");
    EXPECT_EQ(image->getSize(), Size(12, 8));
    // An image's anchor is its middle when the file gives none, unlike the panel's, which is the
    // corner.
    EXPECT_EQ(image->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(image->getZOrder(), -1);
    // The hexadecimal 80 in each channel is 128.
    EXPECT_EQ(image->getColor(), (Color3B{128, 128, 128}));

    auto* bar = UIHelper::seekWidget<LoadingBar>(root.get(), "ProgressBar_6");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getTexture(), "/abs/bar.png");  // used as it stands
    EXPECT_EQ(bar->getPercent(), 40);
    EXPECT_EQ(bar->getDirection(), LoadingBarDirection::Right);
    EXPECT_EQ(bar->getSize(), Size(120, 10));  // no picture: the file's size stands

    auto* digits = UIHelper::seekWidget<LabelAtlas>(root.get(), "Digits");
    ASSERT_NE(digits, nullptr);
    EXPECT_EQ(digits->getString(), "12");
    EXPECT_EQ(digits->getCharMapFile(), "panelkit/Test/font.png");
    // Two characters of 23 make 46; the size follows the text and the item size, not the 92-wide
    // picture.
    EXPECT_EQ(digits->getSize(), Size(46, 32));

    auto* title = UIHelper::seekWidget<Label>(root.get(), "Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "hello");
    EXPECT_EQ(title->getFontSize(), 28);
    EXPECT_EQ(title->getColor(), (Color3B{0, 255, 0}));
    EXPECT_EQ(title->getTextAreaSize(), Size(200, 50));
    // The box given in the file decides the size, however little room the text itself needs.
    EXPECT_EQ(title->getSize(), Size(200, 50));
    EXPECT_EQ(title->getTextHorizontalAlignment(), TextHAlignment::Center);
    EXPECT_EQ(title->getTextVerticalAlignment(), TextVAlignment::Bottom);

    auto* list = UIHelper::seekWidget<ListView>(root.get(), "List");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getDirection(), ScrollDirection::Horizontal);
    EXPECT_EQ(list->getItemsMargin(), 8);
    EXPECT_FALSE(list->isTouchEnabled());
    EXPECT_TRUE(list->isBounceEnabled());
    // A list's children in the file become its items, in file order, so index 1 is the second.
    ASSERT_EQ(list->getItems().size(), 2u);
    EXPECT_EQ(list->getItem(1)->getName(), "Item1");

    auto* scroll = UIHelper::seekWidget<ScrollView>(root.get(), "Scroll");
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->getDirection(), ScrollDirection::Vertical);
    // The file gives just the inner height. The inner width falls back to the view's own 100.
    EXPECT_EQ(scroll->getInnerContainerSize(), Size(100, 400));
    EXPECT_FALSE(scroll->isClippingEnabled());
    EXPECT_FALSE(scroll->isEnabled());
    EXPECT_FALSE(scroll->isBounceEnabled());
    Widget* deep = root->findWidget("Deep");
    ASSERT_NE(deep, nullptr);
    // Children of a scroll view go into its inner container, so that they move with the content,
    // and the search by name has to look in there.
    EXPECT_EQ(deep->getParent(), scroll->getInnerContainer());

    // The pictures that are not there are recorded, once each.
    EXPECT_EQ(PictureCache::getInstance().missingPictures(),
              (std::vector<std::string>{"/abs/bar.png", "panelkit/Test/b_d.png", "panelkit/Test/bg.png"}));
}

// The name and tag are used twice: once deep inside the first child and once directly under the
// root, later in the file. A search level by level would find the second one; going down each
// branch first finds the one under A1.
TEST_F(WidgetReaderTest, FindsWidgetsDepthFirst) {
    RefPtr<Widget> root = load("Tree.json", R"({"root": {"type": "Layout", "name": "root", "children": [
        {"type": "Layout", "name": "A", "tag": 1, "children": [
            {"type": "Layout", "name": "A1", "children": [{"type": "ImageView", "name": "dup", "tag": 5}]}]},
        {"type": "ImageView", "name": "dup", "tag": 5},
        {"type": "Button", "name": "B"}]}})");
    ASSERT_TRUE(root);
    Widget* first = root->findWidget("dup");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getParent()->getName(), "A1");
    // The search begins with the widget it is called on, not with its children.
    EXPECT_EQ(root->findWidget("root"), root.get());
    EXPECT_EQ(root->findWidgetByTag(5), first);
    EXPECT_EQ(UIHelper::seekWidgetByName(root.get(), "B"), root->getChildByName("B"));
    EXPECT_EQ(UIHelper::seekWidgetByTag(root.get(), 1), root->getChildByName("A"));
    EXPECT_EQ(UIHelper::seekWidget<Button>(root.get(), "dup"), nullptr);  // an image, not a button
    EXPECT_EQ(UIHelper::seekWidgetByName(root.get(), "nobody"), nullptr);
    // A null root is allowed and finds nothing.
    EXPECT_EQ(UIHelper::seekWidgetByName(nullptr, "B"), nullptr);

    TouchGroup* touchGroup = group(root.get());
    // Searching from the group gives the same widget as searching from the root, so the order is
    // the same in both.
    EXPECT_EQ(touchGroup->findWidget("dup"), first);
    EXPECT_EQ(touchGroup->findWidget("nobody"), nullptr);
}

// One unusable file; the name becomes part of the test's name.
struct GarbageCase {
    const char* name;
    const char* text;  // null: no file
};

class WidgetReaderGarbage : public WidgetsTest, public ::testing::WithParamInterface<GarbageCase> {};

TEST_P(WidgetReaderGarbage, GivesNoTree) {
    const GarbageCase& c = GetParam();
    if (c.text) assets_.write("g.json", c.text);
    EXPECT_EQ(WidgetReader::widgetFromFile("g.json"), nullptr);
    // A file that gives no tree must not leave actions behind under its name either.
    EXPECT_EQ(LayoutActionManager::getInstance().getAction("g.json", "Animation0"), nullptr);
}

// The cases go from no file at all, through text that does not parse, to valid JSON of the wrong
// shape. Names keep to letters and underscores because googletest accepts just letters, digits and
// underscores in a parameter's name, and they have to be unique.
INSTANTIATE_TEST_SUITE_P(
    Files, WidgetReaderGarbage,
    ::testing::Values(GarbageCase{"missing", nullptr}, GarbageCase{"empty", ""},
                      GarbageCase{"not_json", "<layout/>"}, GarbageCase{"cut", R"({"root": {"type": "Lay)"},
                      GarbageCase{"array", "[1, 2]"}, GarbageCase{"no_root", R"({"actions": []})"},
                      GarbageCase{"root_number", R"({"root": 5})"},
                      GarbageCase{"root_type_unknown", R"({"root": {"type": "Gizmo"}})"},
                      GarbageCase{"root_type_number", R"({"root": {"type": 3}})"},
                      GarbageCase{"binary", "\x89PNG\r\n\x1a\n\0\0"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each value is wrong in its own way, and none of them may stop the others or the tree itself from
// being read. The color has five digits instead of six, clipping is a number rather than true, and
// the children are a single object instead of an array.
TEST_F(WidgetReaderTest, ValuesOfTheWrongTypeOrOutOfRangeTakeTheirDefaults) {
    RefPtr<Widget> root = load("w.json", R"({"root": {"type": "Layout", "name": 12, "tag": "x",
        "width": -5, "height": 1e300, "x": "far", "y": null, "scaleX": [], "rotation": {},
        "visible": "no", "opacity": 9999, "backgroundColor": "#12345", "clipping": 1,
        "children": {"type": "Button"},
        "actions": 3}})");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getName(), "");
    EXPECT_EQ(root->getTag(), kInvalidTag);
    // Neither number is usable as a size: -5 is negative, and 1e300 is far beyond what a float can
    // hold.
    EXPECT_EQ(root->getSize(), Size(0, 0));
    EXPECT_EQ(root->getPosition(), Vec2(0, 0));
    EXPECT_EQ(root->getScaleX(), 1);
    EXPECT_EQ(root->getRotation(), 0);
    EXPECT_TRUE(root->isVisible());
    EXPECT_EQ(root->getOpacity(), 255);
    auto* layout = dynamic_cast<Layout*>(root.get());
    EXPECT_FALSE(layout->getBackgroundColor());
    EXPECT_FALSE(layout->isClippingEnabled());
    // The button is a valid widget, but without the array around it it is not read.
    EXPECT_EQ(root->getChildrenCount(), 0u);

    RefPtr<Widget> bar = load("b.json", R"({"root": {"type": "LoadingBar", "percent": 250,
        "direction": 1}})");
    ASSERT_TRUE(bar);
    // A percentage above the range is brought to its end, 250 to 100, while a direction that is no
    // string gives Left.
    EXPECT_EQ(dynamic_cast<LoadingBar*>(bar.get())->getPercent(), 100);
    EXPECT_EQ(dynamic_cast<LoadingBar*>(bar.get())->getDirection(), LoadingBarDirection::Left);
}

TEST_F(WidgetReaderTest, HugeScalesAreKeptWithinBoundsWithTheirSign) {
    RefPtr<Widget> root = load("s.json", R"({"root": {"type": "ImageView", "picture": "img.png",
        "scaleX": 200, "scaleY": -200}})");
    ASSERT_TRUE(root);
    // The limit works on the size of the scale and keeps the sign: -200 becomes -100, so a
    // mirrored picture stays mirrored.
    EXPECT_EQ(root->getScaleX(), 100);
    EXPECT_EQ(root->getScaleY(), -100);
}

TEST_F(WidgetReaderTest, SkipsUnknownWidgetsWithTheirChildrenAndWhatIsNestedTooDeep) {
    RefPtr<Widget> root = load("u.json", R"({"root": {"type": "Layout", "children": [
        {"type": "Gizmo", "name": "g", "children": [{"type": "Button", "name": "inside"}]},
        7, "text", null, {"name": "untyped"},
        {"type": "Button", "name": "kept"}]}})");
    ASSERT_TRUE(root);
    // The button inside the unknown widget goes with it and is not moved up to the parent. The
    // number, the string, the null and the object without a type are passed over one by one, so
    // the last child is still reached.
    ASSERT_EQ(root->getChildrenCount(), 1u);
    EXPECT_EQ(root->getChildren()[0]->getName(), "kept");
    EXPECT_EQ(root->findWidget("inside"), nullptr);

    std::string deep;
    // Each level opens an object and an array, so the text nests about a thousand brackets deep.
    // The parser must get through that before the reader's own limit applies.
    for (int i = 0; i < 500; ++i) deep += R"({"type": "Layout", "name": "level", "children": [)";
    for (int i = 0; i < 500; ++i) deep += "]}";
    RefPtr<Widget> nested = load("deep.json", R"({"root": )" + deep + "}");
    ASSERT_TRUE(nested);
    int depth = 0;
    // Counts steps down from the root, so the root itself is level 0 and the tree has one more
    // level than the limit. What lies deeper is left out, and the part above it is still returned.
    for (Node* node = nested.get(); !node->getChildren().empty(); node = node->getChildren()[0]) ++depth;
    EXPECT_EQ(depth, kMaxLayoutDepth);
}

}  // namespace
}  // namespace stage::ui::test
