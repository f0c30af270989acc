#pragma once
// IntDictionary: Ref values under int64 keys, kept in ascending key order.
// The dictionary retains what it holds and releases it on removal,
// replacement or its own destruction; storing null removes the key. The
// typed getters answer their default when the key is absent or holds a
// value of another type, so a reader never has to check first.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace stage {

class IntDictionary : public Ref {
public:
    static IntDictionary* create() { return createAutoreleased<IntDictionary>(); }

    void set(std::int64_t key, Ref* value);
    Ref* get(std::int64_t key) const;
    bool remove(std::int64_t key);
    std::size_t count() const { return values_.size(); }
    std::vector<std::int64_t> keys() const;

    std::int64_t getInteger(std::int64_t key, std::int64_t fallback = 0) const;
    std::string getString(std::int64_t key, const std::string& fallback = {}) const;

private:
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
    IntDictionary() = default;
    bool init() { return true; }

    std::map<std::int64_t, RefPtr<Ref>> values_;
};

}  // namespace stage
