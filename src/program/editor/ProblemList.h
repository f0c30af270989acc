#pragma once
// ProblemList: what stands in the way of the draft being a good level, as
// the designer works: each problem as a line at the foot of the palette,
// and each object it names outlined in red on the field.
#include <functional>
#include <optional>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "program/editor/DraftProblems.h"

namespace zavro::editor {

class ProblemList : public stage::Node {
public:
    static ProblemList* create();
    bool init() override;

    // `boundsOf`: where an object stands on the field, if it is drawn.
    void show(const std::vector<DraftProblem>& problems,
              const std::function<std::optional<stage::Rect>(std::size_t)>& boundsOf);

private:
    stage::Node* outlines_ = nullptr;
    stage::Node* lines_ = nullptr;
};

}  // namespace zavro::editor
