#pragma once
// EditorScene: the level editor's screen. The field in the middle at the
// game's scale, the palette on the left, the inspector on the right, the
// problems and a status line at the foot of the palette. One touch handler
// decides where a touch goes: a card's button, else the field:
//   with a palette choice a click places it (on the grid unless Shift is
//   held; G switches the grid); on an object it selects it and a drag
//   moves it (one undo step a drag); on a route point or the circle centre
//   of the selected block a drag moves that; while a route is drawn each
//   click adds a point (Enter or Escape ends it), while a centre is placed
//   one click puts it.
// Keys: Ctrl+Z undo, Ctrl+Y or Ctrl+Shift+Z redo, Ctrl+S save, Delete or
// Backspace removes the selection, the arrows nudge it by a grid step, F5
// plays the level in place, Escape ends drawing, puts the palette choice
// down, then clears the selection. A right click removes the object under
// the pointer (or the route point); the wheel turns the block under the
// pointer, or the selected one, by 15 degrees a step.
// A draft that could not be opened shows its message, and nothing can be
// changed or written.
#include <memory>
#include <optional>
#include <string>

#include "engine/events/KeyboardDispatcher.h"
#include "engine/events/PointerDispatcher.h"
#include "engine/events/TouchHandler.h"
#include "engine/scene/Scene.h"
#include "program/editor/LevelDraft.h"

namespace stage {
class Label;
}

namespace zavro::editor {

class FieldView;
class GhostView;
class ProveRun;
class Inspector;
class Palette;
class ProblemList;
class RouteOverlay;

// The editor's canvas: the game's 640 x 960 with a side card on each side.
inline constexpr float kEditorWidth = 1280;
inline constexpr float kEditorHeight = 960;

class EditorScene : public stage::Scene,
                    public stage::TouchHandler,
                    public stage::KeyboardHandler,
                    public stage::PointerHandler {
public:
    // Opens the draft (`target` "W-L" or a layout file, catalogue sources in
    // `sourceFolder`); a draft that does not open still makes a scene, which
    // shows why.
    static EditorScene* create(const std::string& target, const std::string& sourceFolder);
    ~EditorScene() override;
    using stage::Scene::init;
    bool init(const std::string& target, const std::string& sourceFolder);

    void onEnter() override;
    void onExit() override;
    // Follows a running Prove.
    void update(float dt) override;

    bool onTouchBegan(stage::Touch& touch) override;
    void onTouchMoved(stage::Touch& touch) override;
    void onTouchEnded(stage::Touch& touch) override;
    bool onKeyPressed(const std::string& key) override;
    bool onSecondaryClick(const stage::Vec2& at) override;
    bool onWheel(const stage::Vec2& at, int steps) override;

    LevelDraft* draft() const { return draft_.get(); }
    std::optional<std::size_t> selection() const { return selected_; }
    const std::string& status() const { return status_; }

    // The grid's step, in pixels of the layout.
    static constexpr float kGrid = 10;

private:
    enum class Drawing { None, Route, Centre };
    enum class Dragging { None, Object, RoutePoint, Centre };

    void buildScreen(int world);
    void refresh();
    // False when the draft refused the change (the status says why).
    bool edit(const DraftEdit& edit, Join join = Join::No);
    // What the status line says of a change made in the inspector.
    std::string describe(const DraftEdit& change) const;
    void say(const std::string& text, bool alarm = false);
    stage::Vec2 onGrid(const stage::Vec2& file) const;
    int world() const;

    void fieldPressed(const stage::Vec2& at);
    void select(std::optional<std::size_t> object);
    void removeSelected();
    void nudge(float dx, float dy);
    void turnBlock(std::size_t object, int steps);
    void save();
    void undo();
    void redo();
    void play();
    void prove();
    void showProveResult();
    void startDrawing(Drawing drawing);
    bool cancelSomething();

    std::unique_ptr<LevelDraft> draft_;
    std::string openError_;
    FieldView* field_ = nullptr;
    RouteOverlay* overlay_ = nullptr;
    GhostView* ghost_ = nullptr;
    // The revision the ghost shows a play of; a change makes it stale.
    std::optional<unsigned long> ghostRevision_;
    ProblemList* problems_ = nullptr;
    Palette* palette_ = nullptr;
    Inspector* inspector_ = nullptr;
    stage::Label* statusLabel_ = nullptr;
    std::string status_;
    bool alarm_ = false;
    std::optional<std::size_t> selected_;
    unsigned long shownRevision_ = ~0ul;
    int shownWorld_ = 0;
    bool grid_ = true;
    Drawing drawing_ = Drawing::None;
    Dragging dragging_ = Dragging::None;
    std::size_t dragPoint_ = 0;
    stage::Vec2 dragOffset_;
    bool dragMoved_ = false;
    bool touching_ = false;
    bool returning_ = false;  // from playing in place
    std::unique_ptr<ProveRun> proveRun_;
    int proveSecondsShown_ = -1;
};

}  // namespace zavro::editor
