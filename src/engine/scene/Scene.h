#pragma once
// Scene: the root of what the director shows. It spans the design window
// and is placed by its origin.
#include "engine/scene/Node.h"

namespace stage {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

}  // namespace stage
