#pragma once
// AutoreleasePool: the objects handed over by autorelease(), each released
// once when the pool is drained. The director drains the pool at the end of
// every frame; an object added twice is released twice.
#include <vector>

namespace stage {

class Ref;

class AutoreleasePool {
public:
    static AutoreleasePool& current();

    void add(Ref* object) { objects_.push_back(object); }
    void drain();
    bool contains(const Ref* object) const;
    std::size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

}  // namespace stage
