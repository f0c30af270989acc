// The ghost drawn as the screen draws it, into a renderer that records the
// clip and the strokes.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Renderer.h"
#include "program/editor/FieldView.h"
#include "program/editor/GhostView.h"

namespace zavro::editor {
namespace {

class ClipRecorder : public stage::Renderer {
public:
    void fillRect(const stage::AffineTransform&, const stage::Size&, const stage::Color4B&) override {
        calls.push_back("fill");
    }
    void drawImage(const std::shared_ptr<const stage::PicturePixels>&, const stage::ImageRegion&,
                   const stage::AffineTransform&, const stage::Size&, const stage::Color4B&, stage::BlendMode) override {
        calls.push_back("image");
    }
    void pushClip(const stage::Rect& worldRect) override {
        clips.push_back(worldRect);
        calls.push_back("push");
    }
    void popClip() override { calls.push_back("pop"); }

    std::vector<stage::Rect> clips;
    std::vector<std::string> calls;
};

TEST(GhostViewTest, AFlightLeavingTheFieldIsCutAtThePlayfieldsEdges) {
    stage::FileUtils::setAssetRoot(ZAVRO_TEST_BUILT_ASSETS);
    GhostTrails trails;
    // From the middle of the field down past the battery's top and out past
    // the right wall, under the inspector card.
    trails.bullets = {{0, 0, {{320, 500}, {420, 400}, {520, 300}, {620, 200}, {720, 100}, {820, 0}}}};
    stage::RefPtr<GhostView> ghost(GhostView::create());
    ghost->show(trails);
    ClipRecorder renderer;
    ghost->visit(renderer);
    // The built battle's playfield: x 0..640 between the walls, y 200 (the
    // battery's top) ..828 (the top bar's bottom), in window coordinates.
    const stage::Vec2 corner = FieldView::toWindow({0, 200});
    ASSERT_EQ(renderer.clips.size(), 1u);
    EXPECT_EQ(renderer.clips[0], stage::Rect(corner.x, corner.y, 640, 628));
    // Every stroke and mark is drawn inside that clip.
    EXPECT_EQ(renderer.calls.front(), "push");
    EXPECT_EQ(renderer.calls.back(), "pop");
    EXPECT_NE(std::find(renderer.calls.begin(), renderer.calls.end(), "fill"), renderer.calls.end());
    // The battle's layouts measured for the playfield are left to the pool,
    // which no frame drains here.
    stage::AutoreleasePool::current().drain();
    stage::FileUtils::setAssetRoot("");
}

}  // namespace
}  // namespace zavro::editor
