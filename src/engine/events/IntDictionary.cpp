/*
 * Keeps values in a sorted map in which no null is ever stored, so a null from get means the key
 * is absent. The typed getters build on get.
 */
#include "engine/events/IntDictionary.h"

#include "engine/events/Values.h"

namespace stage {

void IntDictionary::set(std::int64_t key, Ref* value) {
    if (!value) {
        remove(key);
        return;
    }
    values_[key] = value;
}

Ref* IntDictionary::get(std::int64_t key) const {
    auto found = values_.find(key);
    return found == values_.end() ? nullptr : found->second.get();
}

bool IntDictionary::remove(std::int64_t key) { return values_.erase(key) > 0; }

// The keys are copied out, so a caller may set or remove entries while walking the result.
std::vector<std::int64_t> IntDictionary::keys() const {
    std::vector<std::int64_t> result;
    result.reserve(values_.size());
    for (const auto& entry : values_) result.push_back(entry.first);
    return result;
}

std::int64_t IntDictionary::getInteger(std::int64_t key, std::int64_t fallback) const {
    // dynamic_cast turns a null into a null, so an absent key and a value of another type both end
    // at the fallback.
    auto* value = dynamic_cast<Integer*>(get(key));
    return value ? value->getValue() : fallback;
}

std::string IntDictionary::getString(std::int64_t key, const std::string& fallback) const {
    auto* value = dynamic_cast<String*>(get(key));
    return value ? value->getValue() : fallback;
}

}  // namespace stage
