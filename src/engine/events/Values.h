#pragma once
// Integer, Boolean, String: immutable boxed values, so plain data can travel
// where a Ref is expected (notification objects, dictionary entries).
// create() returns an autoreleased box holding a copy of the value.
#include <cstdint>
#include <string>
#include <utility>

#include "engine/base/Ref.h"

namespace stage {

class Integer : public Ref {
public:
    static Integer* create(std::int64_t value) { return createAutoreleased<Integer>(value); }
    std::int64_t getValue() const { return value_; }

private:
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
    Integer() = default;
    bool init(std::int64_t value) {
        value_ = value;
        return true;
    }

    std::int64_t value_ = 0;
};

class Boolean : public Ref {
public:
    static Boolean* create(bool value) { return createAutoreleased<Boolean>(value); }
    bool getValue() const { return value_; }

private:
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
    Boolean() = default;
    bool init(bool value) {
        value_ = value;
        return true;
    }

    bool value_ = false;
};

class String : public Ref {
public:
    static String* create(std::string value) { return createAutoreleased<String>(std::move(value)); }
    const std::string& getValue() const { return value_; }

private:
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
    String() = default;
    bool init(std::string value) {
        value_ = std::move(value);
        return true;
    }

    std::string value_;
};

}  // namespace stage
