/*
 * Runs the level editor's screen: touches, keys and wheel turns become edits on the draft, and the
 * views are then brought up to date from it. Changes to the draft's objects and record go through
 * `edit`, which applies them, reports a refusal and calls `refresh`. The selection, the drawing
 * mode and the drag state decide what a press on the field means. Playing leaves the scene and
 * rebuilds the field on return, while a proof runs alongside and is polled from `update`. Without
 * a draft the screen still stands, showing why the target could not be opened.
 */
#include "program/editor/EditorScene.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "data/GameLevelData.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/sprites/Sprite.h"
#include "engine/events/KeyChord.h"
#include "engine/ui/text/Label.h"
#include "physics/Box2dDevil.h"
#include "program/editor/DraftAttributes.h"
#include "program/editor/EditorLook.h"
#include "program/editor/FieldView.h"
#include "program/editor/GhostView.h"
#include "program/editor/Inspector.h"
#include "program/editor/Palette.h"
#include "program/editor/PlayInPlace.h"
#include "program/editor/ProblemList.h"
#include "program/editor/ProveRun.h"
#include "program/editor/RouteOverlay.h"

namespace zavro::editor {

namespace {

// The editor takes a touch before anything on its screen.
constexpr int kTouchPriority = -1000;
// From back to front: the field, the ghost of a proven play, the marks of the selection, the side
// cards, then problems and status over everything.
constexpr int kFieldZ = 0;
constexpr int kGhostZ = 4;
constexpr int kOverlayZ = 5;
constexpr int kCardsZ = 10;
constexpr int kProblemsZ = 11;
constexpr int kStatusZ = 11;
constexpr int kTurnStep = 15;
constexpr int kWorlds = 5;
constexpr const char* kMessageCardPicture = "GameImages/ui/panel_card.png";

std::string pointWords(const stage::Vec2& p) {
    return "(" + numberText(p.x) + ", " + numberText(p.y) + ")";
}


std::string fileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

EditorScene* EditorScene::create(const std::string& target, const std::string& sourceFolder) {
    return stage::createAutoreleased<EditorScene>(target, sourceFolder);
}

EditorScene::~EditorScene() = default;

bool EditorScene::init(const std::string& target, const std::string& sourceFolder) {
    if (!stage::Scene::init()) return false;
    draft_ = LevelDraft::open(target, sourceFolder, openError_);
    // Needed even when no draft was opened: `say` writes to the status label and `refresh` uses
    // the overlay and the problem list, all made here.
    buildScreen(world());
    if (!draft_) {
        // A card over the field: the file stays as it is until it parses.
        stage::Sprite* card = stage::Sprite::create(kMessageCardPicture);
        card->setPosition({kEditorWidth / 2, kEditorHeight / 2});
        addChild(card, kStatusZ);
        addChild(outlinedLabel("Cannot open " + fileName(target), 28, {kEditorWidth / 2, kEditorHeight / 2 + 269},
                               kWhite, {0.5f, 0.5f}),
                 kStatusZ);
        stage::Label* message = stage::Label::create(openError_ + "\n\nNothing is written while it cannot be opened.",
                                                     22, {440, 0}, stage::TextHAlignment::Center);
        message->setName("editor.open-error");
        message->setPosition({kEditorWidth / 2, kEditorHeight / 2 - 20});
        message->setColor(kGold);
        message->enableOutline(kOutline, 3);
        addChild(message, kStatusZ);
        say(openError_, true);
    } else {
        say("Editing " + draft_->title() + ": choose from the palette and click the field");
    }
    refresh();
    return true;
}

// Falls back to world 1 without a draft or for a number outside 1 to 5, so the field is built for
// a world in that range.
int EditorScene::world() const {
    const int world = draft_ ? draft_->record().game->getWorldId() : 1;
    return world >= 1 && world <= kWorlds ? world : 1;
}

// Replaces the field on each call but makes the other views only the first time, as they do not
// depend on the world. The new field is empty, so the shown revision is set to a value no draft is
// expected to have, which makes the next `refresh` fill it.
void EditorScene::buildScreen(int world) {
    if (field_) field_->removeFromParent();
    field_ = FieldView::create(world);
    addChild(field_, kFieldZ);
    shownWorld_ = world;
    shownRevision_ = ~0ul;
    if (overlay_) return;
    overlay_ = RouteOverlay::create();
    addChild(overlay_, kOverlayZ);
    ghost_ = GhostView::create();
    addChild(ghost_, kGhostZ);
    problems_ = ProblemList::create();
    addChild(problems_, kProblemsZ);
    palette_ = Palette::create();
    addChild(palette_, kCardsZ);
    Inspector::Actions actions;
    actions.apply = [this](const DraftEdit& e) {
        // On a refusal `edit` has already said the reason, which a description would overwrite.
        if (edit(e)) say(describe(e));
    };
    actions.save = [this] { save(); };
    actions.undo = [this] { undo(); };
    actions.redo = [this] { redo(); };
    actions.play = [this] { play(); };
    actions.prove = [this] { prove(); };
    actions.drawRoute = [this] { startDrawing(Drawing::Route); };
    actions.placeCentre = [this] { startDrawing(Drawing::Centre); };
    inspector_ = Inspector::create(std::move(actions));
    addChild(inspector_, kCardsZ);
    statusLabel_ = stage::Label::create("", 14, {264, 0});
    statusLabel_->setAnchorPoint({0, 0.5f});
    statusLabel_->setPosition({30, 68});
    statusLabel_->enableOutline(kOutline, 2);
    statusLabel_->setName("editor.status");
    addChild(statusLabel_, kStatusZ);
}

void EditorScene::onEnter() {
    stage::Scene::onEnter();
    // Set by `play` once the level has started, so the first entry into the scene skips this. The
    // field must be rebuilt before `refresh`, which would otherwise ask the old one for bounds.
    if (returning_) {
        // The battle may have let go of what the field's objects show.
        returning_ = false;
        buildScreen(world());
        say("Back from playing " + draft_->title() + " (F5 plays it again)");
        refresh();
    }
    stage::Director& director = stage::Director::getInstance();
    director.getTouchDispatcher().addTargetedHandler(this, kTouchPriority, true);
    director.getPointerDispatcher().addHandler(this);
    stage::KeyboardDispatcher::getInstance().addHandler(this);
    scheduleUpdate();
}

void EditorScene::onExit() {
    stage::Director& director = stage::Director::getInstance();
    director.getTouchDispatcher().removeHandler(this);
    director.getPointerDispatcher().removeHandler(this);
    stage::KeyboardDispatcher::getInstance().removeHandler(this);
    // With the handlers gone, the end of a held touch may not arrive. Left set, `touching_` would
    // make `onTouchBegan` turn down each press after the return.
    touching_ = false;
    dragging_ = Dragging::None;
    stage::Scene::onExit();
}

void EditorScene::say(const std::string& text, bool alarm) {
    status_ = text;
    alarm_ = alarm;
    if (!statusLabel_) return;
    statusLabel_->setString(text);
    statusLabel_->setColor(alarm ? kAlarm : kWhite);
}

// Brings the views in line with the draft, in an order that matters. The selection is checked
// first because later steps index the objects with it. The world comes before the revision, since
// a new field resets the shown revision and so gets filled in the same pass. The overlay and the
// problem list come after the field, as they take their bounds from it.
void EditorScene::refresh() {
    if (!draft_) {
        overlay_->show(nullptr, std::nullopt);
        problems_->show({}, [](std::size_t) { return std::nullopt; });
        return;
    }
    // An undo can shorten the list: with 5 objects left, a selected index 5 no longer names one.
    if (selected_ && *selected_ >= draft_->objects().size()) selected_.reset();
    if (world() != shownWorld_) buildScreen(world());
    if (draft_->revision() != shownRevision_) {
        field_->show(draft_->layoutText(), *draft_->record().game, draft_->objects());
        shownRevision_ = draft_->revision();
    }
    // The ghost belongs to the revision it was shown for; once the draft has another one, the play
    // may no longer fit the level.
    if (ghostRevision_ && *ghostRevision_ != draft_->revision()) {
        ghost_->clear();
        ghostRevision_.reset();
    }
    const DraftObject* selected = selected_ ? &draft_->objects()[*selected_] : nullptr;
    overlay_->show(selected, selected_ ? field_->boundsOf(*selected_) : std::nullopt);
    problems_->show(draft_->problems(), [this](std::size_t object) { return field_->boundsOf(object); });
    inspector_->show(*draft_, selected_);
}

bool EditorScene::edit(const DraftEdit& change, Join join) {
    if (!draft_) return false;
    std::optional<std::string> refused = draft_->apply(change, join);
    if (refused) {
        // A successful edit clears an old alarm or a "Saved" message, which would no longer be
        // true of the draft. Other messages stay, and many callers follow with their own.
        say(*refused, true);
    } else if (alarm_ || status_.rfind("Saved", 0) == 0) {
        say("");
    }
    refresh();
    return !refused;
}

std::string EditorScene::describe(const DraftEdit& change) const {
    auto set = [](const std::string& name, const std::optional<std::string>& value) {
        return value ? name + " set to " + *value : name + " removed";
    };
    if (const auto* attribute = std::get_if<SetAttribute>(&change)) {
        return objectName(draft_->objects(), attribute->object) + ": " + set(attribute->name, attribute->value);
    }
    if (const auto* field = std::get_if<SetRecordField>(&change)) return "Level: " + set(field->name, field->value);
    if (const auto* point = std::get_if<RemoveRoutePoint>(&change)) {
        return "Route point " + std::to_string(point->point + 1) + " removed";
    }
    return "";
}

// Takes a point in the file's coordinates and snaps it to the nearest grid crossing. With the grid
// off or Shift held it still rounds to whole units, so 47.6 becomes 48 and no fractions reach the
// layout.
stage::Vec2 EditorScene::onGrid(const stage::Vec2& file) const {
    const bool free = !grid_ || (stage::KeyboardDispatcher::getInstance().heldModifiers() & stage::kModifierShift);
    if (free) return {std::round(file.x), std::round(file.y)};
    return {std::round(file.x / kGrid) * kGrid, std::round(file.y / kGrid) * kGrid};
}

// ---- Touches ----------------------------------------------------------

bool EditorScene::onTouchBegan(stage::Touch& touch) {
    // One field press at a time: a second finger is turned down until the first is lifted, so two
    // touches cannot share the drag state.
    if (touching_) return false;
    const stage::Vec2 at = touch.getLocation();
    // The cards are asked before the field. A press that hits neither is still taken, so it does
    // not reach anything beneath, but it starts no drag because `touching_` and the field's
    // handling come after the canvas test.
    if (palette_->press(at)) {
        if (palette_->hasChoice()) {
            select(std::nullopt);
            say(palette_->choiceText());
        }
        return true;
    }
    if (inspector_->press(at)) return true;
    if (!FieldView::canvas().containsPoint(at)) return true;
    touching_ = true;
    fieldPressed(at);
    return true;
}

// The first match wins, so the order is the rule: a drawing mode takes the press before all else,
// then the handles of the selected object, then the palette's choice, then an object under the
// pointer. A press on empty field clears the selection.
void EditorScene::fieldPressed(const stage::Vec2& at) {
    if (!draft_) return;
    const stage::Vec2 file = onGrid(FieldView::toFile(at));
    dragMoved_ = false;
    if (drawing_ == Drawing::Route && selected_) {
        // Counted before the edit, this is both the insert position at the route's end and the
        // base for the message: with 2 points present, the new one has index 2 and is called point
        // 3.
        const std::size_t points = draft_->objects()[*selected_].route().size();
        edit(InsertRoutePoint{*selected_, points, file});
        say("Route point " + std::to_string(points + 1) + " at " + pointWords(file) +
            ": click for the next, Enter or Escape ends the route");
        return;
    }
    if (drawing_ == Drawing::Centre && selected_) {
        edit(SetAttribute{*selected_, "center", pointText(file)});
        drawing_ = Drawing::None;
        say("The centre is at " + pointWords(file));
        return;
    }
    if (std::optional<std::size_t> point = overlay_->routePointAt(at)) {
        dragging_ = Dragging::RoutePoint;
        dragPoint_ = *point;
        // No offset for handles: once moved, the point jumps to the pointer instead of keeping the
        // distance at which it was grabbed.
        dragOffset_ = {};
        return;
    }
    if (overlay_->centreAt(at)) {
        dragging_ = Dragging::Centre;
        dragOffset_ = {};
        return;
    }
    if (std::optional<AddObject> add = palette_->placement(file)) {
        // A new object is expected at the end of the list, so the old size is its index. If the
        // edit was refused the size has not grown, and neither selection nor drag begins.
        const std::size_t index = draft_->objects().size();
        edit(*add);
        if (draft_->objects().size() > index) {
            select(index);
            say("Placed " + objectName(draft_->objects(), index) + " at " + pointWords(file));
            // Held on, the new object follows the pointer.
            dragging_ = Dragging::Object;
            dragOffset_ = {};
        }
        return;
    }
    if (std::optional<std::size_t> object = field_->objectAt(at)) {
        select(object);
        dragging_ = Dragging::Object;
        // Keeps the object from jumping to the pointer. An object at (100, 200) grabbed at (104,
        // 195) has the offset (-4, 5); with the pointer at (154, 195) it goes to (150, 200),
        // before snapping.
        dragOffset_ = draft_->objects()[*object].position() - FieldView::toFile(at);
        return;
    }
    select(std::nullopt);
}

void EditorScene::onTouchMoved(stage::Touch& touch) {
    if (!draft_ || !selected_ || dragging_ == Dragging::None) return;
    const stage::Vec2 to = onGrid(FieldView::toFile(touch.getLocation()) + dragOffset_);
    // The first move of a drag makes its own undo step and later moves join it. A freshly placed
    // object dragged on therefore has two steps: one undo returns it to where it was placed, the
    // next removes it.
    const Join join = dragMoved_ ? Join::Last : Join::No;
    switch (dragging_) {
        case Dragging::Object:
            // Leaving here keeps `dragMoved_` false, so a plain click or a move within one grid
            // cell makes no undo step and no "Moved" message.
            if (to == draft_->objects()[*selected_].position()) return;
            edit(MoveObject{*selected_, to}, join);
            break;
        case Dragging::RoutePoint: edit(SetRoutePoint{*selected_, dragPoint_, to}, join); break;
        case Dragging::Centre: edit(SetAttribute{*selected_, "center", pointText(to)}, join); break;
        case Dragging::None: return;
    }
    dragMoved_ = true;
}

// Reports where the drag ended, read from the draft rather than the pointer, so it names the
// position actually kept. The route's length is checked again because a key such as Ctrl+Z can
// change the draft while the button is held.
void EditorScene::onTouchEnded(stage::Touch&) {
    touching_ = false;
    if (dragging_ != Dragging::None && dragMoved_ && selected_ && draft_) {
        const DraftObject& object = draft_->objects()[*selected_];
        if (dragging_ == Dragging::Object) say("Moved " + objectName(draft_->objects(), *selected_) + " to " + pointWords(object.position()));
        if (dragging_ == Dragging::RoutePoint && dragPoint_ < object.route().size()) {
            say("Route point " + std::to_string(dragPoint_ + 1) + " at " + pointWords(object.route()[dragPoint_]));
        }
        if (dragging_ == Dragging::Centre && object.block() && object.block()->center) {
            say("The centre is at " + pointWords(*object.block()->center));
        }
    }
    dragging_ = Dragging::None;
}

// ---- Keys and the pointer -----------------------------------------------

bool EditorScene::onKeyPressed(const std::string& key) {
    // The comma runs the command and then returns true, marking the key as handled even when the
    // command had nothing to do.
    if (key == "Ctrl+Z") return undo(), true;
    if (key == "Ctrl+Y" || key == "Ctrl+Shift+Z") return redo(), true;
    if (key == "Ctrl+S") return save(), true;
    if (key == "F5") return play(), true;
    if (key == "Delete" || key == "Backspace") return removeSelected(), true;
    if (key == "G") {
        grid_ = !grid_;
        say(grid_ ? "Grid on: objects snap to " + numberText(kGrid) + " px (hold Shift to place freely)"
                  : "Grid off: objects go where they are put");
        return true;
    }
    if (key == "Enter" && drawing_ != Drawing::None) return cancelSomething(), true;
    // Back is handled only while there is something to cancel; otherwise false leaves the key to
    // whoever comes next.
    if (key == "Back") return cancelSomething();
    const float step = grid_ ? kGrid : 1;
    if (key == "Left") return nudge(-step, 0), true;
    if (key == "Right") return nudge(step, 0), true;
    if (key == "Up") return nudge(0, step), true;
    if (key == "Down") return nudge(0, -step), true;
    return false;
}

// Undoes one layer of the editor's mode per call: drawing first, then the palette's choice, then
// the selection. With all three active it takes three presses, and the fourth returns false.
bool EditorScene::cancelSomething() {
    if (drawing_ != Drawing::None) {
        drawing_ = Drawing::None;
        say("Drawing ended");
    } else if (palette_->hasChoice()) {
        palette_->clearChoice();
        say("Nothing to place: click an object to select it");
    } else if (selected_) {
        select(std::nullopt);
    } else {
        return false;
    }
    return true;
}

bool EditorScene::onSecondaryClick(const stage::Vec2& at) {
    if (!draft_ || !FieldView::canvas().containsPoint(at)) return false;
    // Handles are tried before objects, so a click on a point lying over a block removes the point
    // and not the block. Using `*selected_` relies on the overlay being given the selected object
    // alone, and none when nothing is selected.
    if (std::optional<std::size_t> point = overlay_->routePointAt(at)) {
        edit(RemoveRoutePoint{*selected_, *point});
        say("Route point " + std::to_string(*point + 1) + " removed");
        return true;
    }
    if (std::optional<std::size_t> object = field_->objectAt(at)) {
        select(object);
        removeSelected();
    }
    return true;
}

bool EditorScene::onWheel(const stage::Vec2& at, int steps) {
    if (!draft_ || !FieldView::canvas().containsPoint(at)) return false;
    std::optional<std::size_t> object = field_->objectAt(at);
    // Over empty field the wheel turns the selected block. An object under the pointer goes first,
    // and if that is no block nothing turns, though the wheel still counts as handled.
    if (!object) object = selected_;
    if (object && draft_->objects()[*object].kind() == DraftObjectKind::Block) {
        select(object);
        turnBlock(*object, steps);
    }
    return true;
}

void EditorScene::turnBlock(std::size_t object, int steps) {
    const BlockElement* block = draft_->objects()[object].block();
    if (!block) return;
    // The remainder of a negative number is negative in C++, so 360 is added before a second
    // remainder to keep the angle within 0 to 359. From 0, one step back gives -15 and then 345;
    // from 350, one step on gives 365 and then 5.
    const int angle = ((block->blockAngle + steps * kTurnStep) % 360 + 360) % 360;
    edit(SetAttribute{object, "blockAngel", std::to_string(angle)});
    say(objectName(draft_->objects(), object) + " turned to " + std::to_string(angle) + " degrees");
}

// ---- Commands ---------------------------------------------------------

void EditorScene::select(std::optional<std::size_t> object) {
    // Drawing adds to the selected object, so it must end when the selection changes, or the next
    // click would alter another block. Selecting the same object again keeps the mode.
    if (object != selected_) drawing_ = Drawing::None;
    selected_ = object;
    if (object && draft_) {
        const DraftObject& o = draft_->objects()[*object];
        say("Selected " + objectName(draft_->objects(), *object) + " at " + pointWords(o.position()) +
            ": drag to move, Delete removes");
    }
    refresh();
}

void EditorScene::removeSelected() {
    if (!draft_ || !selected_) return;
    // The name is built while the object still exists, and the selection is dropped before the
    // edit. `edit` refreshes the views, and a kept index would then name the following object:
    // after removing index 2 of 5, index 2 is the former 3.
    const std::string words = objectName(draft_->objects(), *selected_);
    const std::size_t object = *selected_;
    selected_.reset();
    edit(RemoveObject{object});
    say("Removed " + words + " (Ctrl+Z brings it back)");
}

// Adds the step to the object's own position without snapping, so an object between grid lines
// keeps its distance to them.
void EditorScene::nudge(float dx, float dy) {
    if (!draft_ || !selected_) return;
    const stage::Vec2 at = draft_->objects()[*selected_].position();
    edit(MoveObject{*selected_, {at.x + dx, at.y + dy}});
}

void EditorScene::startDrawing(Drawing drawing) {
    if (!selected_ || !draft_ || draft_->objects()[*selected_].kind() != DraftObjectKind::Block) {
        say("Select a block first", true);
        return;
    }
    // Otherwise the choice would outlast the drawing, and the next click on the field would place
    // an object.
    palette_->clearChoice();
    drawing_ = drawing;
    say(drawing == Drawing::Route ? "Click the field for each point of the route; Enter or Escape ends it"
                                  : "Click the field where the block circles round");
}

void EditorScene::save() {
    if (!draft_) {
        say("Nothing is written: " + openError_, true);
        return;
    }
    if (std::optional<std::string> failed = draft_->save()) {
        say("Not saved: " + *failed, true);
    } else {
        say("Saved " + fileName(draft_->layoutPath()) + " and " + fileName(draft_->recordPath()));
    }
    refresh();
}

void EditorScene::undo() {
    if (!draft_ || !draft_->undo()) return say("Nothing to undo");
    say("Undone");
    refresh();
}

void EditorScene::redo() {
    if (!draft_ || !draft_->redo()) return say("Nothing to redo");
    say("Redone");
    refresh();
}

void EditorScene::play() {
    if (!draft_) return say("Nothing to play: " + openError_, true);
    // As the game refuses a level that could never end.
    const bool endless = std::none_of(draft_->objects().begin(), draft_->objects().end(), [](const DraftObject& o) {
        return o.devil() && o.devil()->isYing != Box2dDevil::kSpeedUp;
    });
    if (endless) return say("Place a devil to kill first: a level without one never ends", true);
    drawing_ = Drawing::None;
    dragging_ = Dragging::None;
    if (!PlayInPlace::start(*this)) return say("The level cannot be played", true);
    // Set only after a successful start, so a failed one leaves nothing for `onEnter` to rebuild.
    returning_ = true;
}

void EditorScene::prove() {
    if (!draft_) return say("Nothing to prove: " + openError_, true);
    if (!proveRun_) proveRun_ = std::make_unique<ProveRun>();
    ProveSettings settings;
    settings.assets = stage::FileUtils::assetRoot();
    // No second count equals -1, so the `update(0)` below shows the progress at once instead of
    // waiting for the count to change.
    proveSecondsShown_ = -1;
    if (!proveRun_->start(*draft_, settings)) {
        inspector_->showProve({"Cannot prove:", proveRun_->message()}, false);
        return say(proveRun_->message(), true);
    }
    say("Proving " + draft_->title() + " with the solver; edit on meanwhile");
    update(0);
}

// Polls the running proof and rewrites the inspector only when the whole second changes, not on
// each call. When the poll reports the end, the result is shown once: from then on the first test
// returns early.
void EditorScene::update(float) {
    if (!proveRun_ || proveRun_->state() != ProveRun::State::Running) return;
    if (proveRun_->poll() != ProveRun::State::Running) return showProveResult();
    const int seconds = static_cast<int>(proveRun_->seconds());
    if (seconds == proveSecondsShown_) return;
    proveSecondsShown_ = seconds;
    inspector_->showProve({"Proving... " + std::to_string(seconds) + " s of at most " +
                           std::to_string(proveRun_->budgetSeconds()) + " s"},
                          true);
}

// A run that failed, or ended without a result, leaves the draft's last proof as it was. Otherwise
// the outcome is noted in the draft first, so that the closing `refresh` lists or drops the
// "cannot be won" problem.
void EditorScene::showProveResult() {
    if (proveRun_->state() == ProveRun::State::Failed || !proveRun_->result()) {
        inspector_->showProve({"The proof failed:", proveRun_->message()}, false);
        return say("The proof failed: " + proveRun_->message(), true);
    }
    const ProveResult& result = *proveRun_->result();
    draft_->noteProve(result.winnable);
    std::vector<std::string> lines;
    if (!result.winnable) {
        lines = {"Not won: no play found clears it", "in " + std::to_string(proveRun_->budgetSeconds()) + " s of search"};
    } else {
        lines.push_back("Won: " + std::to_string(result.stars) + (result.stars == 1 ? " star" : " stars"));
        lines.push_back("Best score " + std::to_string(result.score) + " in " + std::to_string(result.shots) +
                        (result.shots == 1 ? " shot" : " shots"));
        if (result.thresholds) {
            lines.push_back("Stars at " + std::to_string(result.thresholds->bronze) + " / " +
                            std::to_string(result.thresholds->silver) + " / " + std::to_string(result.thresholds->gold));
        }
    }
    if (result.winnable) {
        lines.push_back("The ghost on the field shows it");
        ghost_->show(result.ghost);
        // Recorded before `refresh`, which clears a ghost whose revision differs from the draft's.
        ghostRevision_ = draft_->revision();
    }
    inspector_->showProve(lines, false);
    say(result.winnable ? "Proven: " + std::to_string(result.stars) + " stars, best score " + std::to_string(result.score)
                        : "Not proven: the solver found no win",
        !result.winnable);
    refresh();
}

}  // namespace zavro::editor
