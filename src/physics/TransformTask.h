#pragma once
// TransformTask: a change to a body that waits until the world step is
// over: where to put it, how to turn it and how fast to send it on. A task
// starts as a copy of the body's current state, so setting one part keeps
// the others.
#include <box2d/box2d.h>

namespace zavro {

struct TransformTask {
    b2Body* body = nullptr;
    b2Vec2 position{0, 0};
    float angle = 0;
    b2Vec2 velocity{0, 0};

    static TransformTask of(b2Body* body) {
        return {body, body->GetPosition(), body->GetAngle(), body->GetLinearVelocity()};
    }
};

}  // namespace zavro
