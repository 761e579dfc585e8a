// JavaError — a failed Java interop operation, with what kind of failure it was.
//
// Everything the layer refuses (an unknown class or member, argument types
// that match no declared signature, a result of the wrong Java type, a handle
// that was released) is a JavaError; JavaException is the subclass for an
// exception thrown on the Java side.  Messages name the class, the member and
// the Java signature involved.
#pragma once

#include <stdexcept>
#include <string>

namespace java {

class JavaError : public std::runtime_error {
public:
    enum class Kind {
        NoClass,        // no Java class of that name
        NoMember,       // no method, constructor or field with that name and signature
        WrongType,      // a value or result is not of the Java type asked for
        NullValue,      // a Java null where a value is required
        InvalidHandle,  // an empty, released or outdated class or object handle
        BadDefinition,  // a malformed descriptor, class name or member definition
        NoMessenger,    // a call into the host with no messenger installed
        Thrown,         // an exception thrown on the Java side (JavaException)
    };

    JavaError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}

    Kind kind() const noexcept { return kind_; }

private:
    Kind kind_;
};

}  // namespace java
