#pragma once
// LayoutAction: the handle of one named action of a layout file, played on
// the widgets of the tree last loaded from that file. It runs on the
// director's scheduler, whatever scene the widgets are in, so a fixed dt
// gives the same poses. Played once it holds the last pose and then calls
// its end call-back; looped it starts over and calls it at every round,
// until stopped. stop() leaves the widgets where they are and calls nothing.
// Playing again starts from the beginning. The handle belongs to the
// LayoutActionManager; it stays valid until the manager releases its
// actions (retain it to keep it longer).
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/widgets/LayoutTimeline.h"
#include "engine/ui/widgets/Widget.h"

namespace stage::ui {

class LayoutAction : public Ref {
public:
    explicit LayoutAction(LayoutTimeline timeline) : timeline_(std::move(timeline)) {}
    ~LayoutAction() override;

    const std::string& getName() const { return timeline_.name; }
    float getDuration() const { return timeline_.duration; }
    // The file's own choice of looping.
    bool isLoopByDefault() const { return timeline_.loop; }

    void play(std::function<void()> done = {}) { play(timeline_.loop, std::move(done)); }
    void play(bool loop, std::function<void()> done);
    void stop();
    bool isPlaying() const { return playing_; }
    bool isLooping() const { return playing_ && loop_; }
    float getElapsed() const { return elapsed_; }

    // From the manager: the tree (or none) and the timeline to play on it.
    void bind(Widget* root, LayoutTimeline timeline);
    void bind(Widget* root);
    Widget* getRoot() const { return root_; }

private:
    void tick(float dt);
    void applyAt(float time);

    LayoutTimeline timeline_;
    Widget* root_ = nullptr;  // not owned: the manager hears when it goes
    std::vector<std::pair<const WidgetTrack*, RefPtr<Widget>>> targets_;
    std::function<void()> done_;
    float elapsed_ = 0;
    bool loop_ = false;
    bool playing_ = false;
};

}  // namespace stage::ui
