#pragma once
// What the widget tests share: a running scene at a fixed dt, touches sent
// through the director, layout files written below a temporary asset root,
// and a renderer that records what it is asked to draw.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/widgets/LayoutActionManager.h"
#include "engine/ui/widgets/TouchGroup.h"
#include "engine/ui/widgets/WidgetReader.h"
#include "support/TempAssetRoot.h"

namespace stage::ui::test {

inline constexpr float kDt = 1.0f / 60;

class WidgetsTest : public ::testing::Test {
protected:
    WidgetsTest() {
        scene_ = Scene::create();
        Director::getInstance().runWithScene(scene_.get());
        frame();
    }
    ~WidgetsTest() override {
        LayoutActionManager::getInstance().releaseActions();
        Director::getInstance().purge();
    }

    Scene& scene() { return *scene_; }
    void frame(float dt = kDt) { Director::getInstance().mainLoop(dt); }
    void frames(int count, float dt = kDt) {
        for (int i = 0; i < count; ++i) frame(dt);
    }
    // Each touch event reaches the handlers in a frame of its own.
    void touch(TouchPhase phase, Vec2 at, int id = 0) {
        Director::getInstance().queueTouch(phase, id, at);
        frame();
    }
    void tap(Vec2 at) {
        touch(TouchPhase::Began, at);
        touch(TouchPhase::Ended, at);
    }

    Widget* load(const std::string& file, const std::string& json) {
        assets_.write(file, json);
        return WidgetReader::widgetFromFile(file);
    }
    // A touch group in the running scene holding the widget.
    TouchGroup* group(Widget* widget, int priority = 0) {
        TouchGroup* group = TouchGroup::create();
        group->setTouchPriority(priority);
        if (widget) group->addWidget(widget);
        scene_->addChild(group);
        return group;
    }

    zavro::test::TempAssetRoot assets_;

private:
    RefPtr<Scene> scene_;
};

// Records the calls that drawing makes, one line each.
class RecordingRenderer : public Renderer {
public:
    struct Call {
        std::string kind;  // "fill", "image", "push", "pop"
        AffineTransform toWorld;
        Size size;
        Rect rect;  // the clip, or the image's region
        Color4B color;
    };

    void fillRect(const AffineTransform& toWorld, const Size& size, const Color4B& color) override {
        calls.push_back({"fill", toWorld, size, {}, color});
    }
    void drawImage(const std::shared_ptr<const PicturePixels>&, const ImageRegion& region,
                   const AffineTransform& toWorld, const Size& size, const Color4B& tint,
                   BlendMode) override {
        calls.push_back({"image", toWorld, size, region.pixels, tint});
    }
    void pushClip(const Rect& worldRect) override { calls.push_back({"push", {}, {}, worldRect, {}}); }
    void popClip() override { calls.push_back({"pop", {}, {}, {}, {}}); }

    std::vector<std::string> kinds() const {
        std::vector<std::string> out;
        for (const Call& call : calls) out.push_back(call.kind);
        return out;
    }

    std::vector<Call> calls;
};

}  // namespace stage::ui::test
