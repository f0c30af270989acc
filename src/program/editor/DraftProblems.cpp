/*
 * Turns a draft's objects into layout data once, runs the single-object check and the overlap
 * check over it, and joins both results in one list, with the unwon level as the last entry. The
 * constructor loads the shape catalogue and the playfield; `problemsOf` reads them without
 * changing the check.
 */
#include "program/editor/DraftProblems.h"

#include "battle/BattlePlayfield.h"
#include "data/Box2dShapeManager.h"

namespace zavro::editor {

namespace {

// Where the check names only the reach, the designer is told what took the
// object there.
std::string problemText(const LayoutProblem& problem, const DraftObject& object) {
    if (problem.rule != LayoutRule::PathOutside) return problem.text;
    const BlockElement* block = object.block();
    return problem.text + (block && block->center ? " round its circle" : " on its route");
}

}  // namespace

DraftProblemCheck::DraftProblemCheck() : shapes_(std::make_unique<Box2dShapeManager>()), playfield_(battlePlayfield()) {
    shapes_->init();
}

// Defined here, where Box2dShapeManager is a full type: the header only declares it, and the
// unique_ptr needs its destructor.
DraftProblemCheck::~DraftProblemCheck() = default;

std::vector<DraftProblem> DraftProblemCheck::problemsOf(const std::vector<DraftObject>& objects,
                                                        std::optional<bool> won) const {
    const std::vector<LayoutObject> layout = gameObjects(objects);
    std::vector<LayoutProblem> found = layoutProblems(layout, *shapes_, playfield_);
    for (LayoutProblem& overlap : overlapProblems(layout, *shapes_)) found.push_back(std::move(overlap));
    std::vector<DraftProblem> problems;
    for (const LayoutProblem& problem : found) {
        problems.push_back({problem.object,
                            problem.object ? problemText(problem, objects[*problem.object]) : problem.text,
                            problem.other});
    }
    // An empty `won` adds nothing, just like a true one.
    if (won && !*won) problems.push_back({std::nullopt, "the level cannot be won: the last Prove found no win", std::nullopt});
    return problems;
}

}  // namespace zavro::editor
