// Field — declaration and type-checked assignment.
#include "platform/java/Field.h"

#include "platform/java/JavaError.h"

namespace java {

// Fixes a field's type from its first value and holds each assignment made through assign to it.
// The checks run before anything changes, so a refused value leaves the field as it was.
Field Field::declare(std::string_view owner, std::string_view name, Value initial) {
    if (initial.isVoid())
        throw JavaError(JavaError::Kind::BadDefinition,
                        "Java field " + std::string(owner) + "." + std::string(name) + " cannot be void");
    JavaType type = initial.type();
    // type is already a copy here, so moving initial away does not disturb it.
    return Field{std::move(type), std::move(initial)};
}

void Field::assign(std::string_view owner, std::string_view name, Value newValue) {
    if (newValue.isVoid() || !type.accepts(newValue.type()))
        throw JavaError(JavaError::Kind::WrongType, "Java field " + std::string(owner) + "." +
                                                        std::string(name) + " is " + type.name() +
                                                        "; it cannot hold " + newValue.toString());
    value = std::move(newValue);
}

}  // namespace java
