#pragma once
// Box2dEvent: a battle object's hit counter. Multi-hit bullets count the
// hits they survived with it.

namespace zavro {

class Box2dEvent {
public:
    void plus() { ++count_; }
    int sum() const { return count_; }
    void clear() { count_ = 0; }

private:
    int count_ = 0;
};

}  // namespace zavro
