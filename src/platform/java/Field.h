// Field — a Java field of a simulated class or object: its declared type and
// its current value.
#pragma once

#include "platform/java/JavaType.h"
#include "platform/java/Value.h"

#include <string>
#include <string_view>

namespace java {

struct Field {
    JavaType type;
    Value value;

    // A field declared with `initial`'s type; void is refused.
    static Field declare(std::string_view owner, std::string_view name, Value initial);
    // Replaces the value; throws JavaError(WrongType) when `value` does not fit the type.
    void assign(std::string_view owner, std::string_view name, Value value);
};

}  // namespace java
