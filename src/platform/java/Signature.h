// Signature — a Java method signature: parameter types and result type,
// written as a JNI descriptor such as "(Ljava/lang/String;I)V".
//
// Overloads are told apart by their parameter types, as in Java; the result
// type is checked against what the caller expects but never selects a method.
#pragma once

#include "platform/java/JavaType.h"
#include "platform/java/Value.h"

#include <string>
#include <string_view>
#include <vector>

namespace java {

struct Signature {
    std::vector<JavaType> params;
    JavaType result;

    // Throws JavaError(BadDefinition) for a malformed or unsupported descriptor.
    static Signature parse(std::string_view descriptor);
    // The signature a call with these arguments and this expected result asks for.
    static Signature of(const std::vector<Value>& args, const JavaType& result);

    std::string descriptor() const;

    friend bool operator==(const Signature&, const Signature&) = default;
};

}  // namespace java
