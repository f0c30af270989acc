/*
 * Shows the draft's problems as text lines and as outlines on the field. init makes one holder
 * node for each, and show empties and refills both, so nothing carries over from the call before.
 */
#include "program/editor/ProblemList.h"

#include <set>

#include "engine/ui/text/Label.h"
#include "program/editor/EditorLook.h"

namespace zavro::editor {

namespace {

constexpr float kLeft = 30;
constexpr float kTop = 262;
constexpr float kLineStep = 22;
// The limit is on text lines only; objects of problems beyond it are still outlined.
constexpr std::size_t kMostLines = 6;
constexpr float kOutlineWidth = 3;
constexpr float kOutlineMargin = 2;

}  // namespace

ProblemList* ProblemList::create() { return stage::createAutoreleased<ProblemList>(); }

bool ProblemList::init() {
    if (!stage::Node::init()) return false;
    outlines_ = stage::Node::create();
    addChild(outlines_);
    lines_ = stage::Node::create();
    addChild(lines_);
    return true;
}

void ProblemList::show(const std::vector<DraftProblem>& problems,
                       const std::function<std::optional<stage::Rect>(std::size_t)>& boundsOf) {
    outlines_->removeAllChildren();
    lines_->removeAllChildren();
    const std::string title = problems.empty() ? "NO PROBLEMS" : "PROBLEMS (" + std::to_string(problems.size()) + ")";
    lines_->addChild(outlinedLabel(title, 18, {kLeft, kTop}, problems.empty() ? kGood : kAlarm));
    std::set<std::size_t> outlined;
    float y = kTop - 26;
    for (std::size_t i = 0; i < problems.size(); ++i) {
        const DraftProblem& problem = problems[i];
        if (i < kMostLines) {
            // When there are more than six problems, the sixth line gives a count instead, its own
            // problem included: with 8, i is 5 and it reads "and 3 more". Exactly six are all
            // written out.
            const bool last = i + 1 == kMostLines && problems.size() > kMostLines;
            std::string text = last ? "and " + std::to_string(problems.size() - i) + " more" : problem.text;
            stage::Label* line = stage::Label::create(text, 13, {262, 0});
            line->setAnchorPoint({0, 0.5f});
            line->setPosition({kLeft, y});
            line->setColor(kAlarm);
            line->enableOutline(kOutline, 2);
            line->setName("problem.line");
            lines_->addChild(line);
            // A text wider than 262 wraps, so a problem on two lines moves the next down by 44. At
            // least one step is taken whatever the count.
            y -= kLineStep * static_cast<float>(std::max(1, line->getLineCount()));
        }
        // Skips a problem that names no object, and an object already seen, so several problems
        // with one object draw a single outline.
        if (!problem.object || !outlined.insert(*problem.object).second) continue;
        if (std::optional<stage::Rect> box = boundsOf(*problem.object)) {
            // Widens the box by 2 on each side: 40 by 30 becomes 44 by 34.
            stage::Rect around{box->origin.x - kOutlineMargin, box->origin.y - kOutlineMargin,
                               box->size.width + 2 * kOutlineMargin, box->size.height + 2 * kOutlineMargin};
            stage::Node* outline = outlineOf(around, kOutlineWidth, kProblemColour);
            outline->setName("problem.outline");
            outlines_->addChild(outline);
        }
    }
}

}  // namespace zavro::editor
