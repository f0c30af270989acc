#pragma once
// Ref: an intrusively counted object. A new object starts with one reference
// held by its creator; retain/release move the count and the last release
// deletes. autorelease hands one reference to the current pool, which gives
// it back at the end of the frame, so create() functions can return objects
// nobody has retained yet.

namespace stage {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() = default;

    void retain() { ++refCount_; }
    void release();
    Ref* autorelease();
    unsigned getReferenceCount() const { return refCount_; }

protected:
    Ref() = default;

private:
    unsigned refCount_ = 1;
};

// Runs init() on a fresh object and returns it autoreleased, or null when
// init() fails. The common body of every create().
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
    T* object = new T();
    if (object->init(static_cast<Args&&>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace stage
