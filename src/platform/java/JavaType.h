// JavaType — the Java types that cross the interop layer, with their JNI
// descriptors ("I", "Ljava/lang/String;", "[J") and their source names.
//
// Objects carry their class name in dotted form ("android.graphics.Rect",
// nested classes with '$').  java.lang.String is its own kind, never an
// Object, so that a String argument always reads as one.
#pragma once

#include <string>
#include <string_view>

namespace java {

enum class Type { Void, Boolean, Int, Long, String, LongArray, ByteArray, Object };

class JavaType {
public:
    // Any kind but Object; Type::Object gives java.lang.Object.
    JavaType(Type kind = Type::Void);
    // A class type; accepts dotted or slashed names and validates them.
    // "java.lang.String" gives the String kind.
    static JavaType object(std::string_view className);

    Type kind() const noexcept { return kind_; }
    // The class of an Object or String type; empty for the others.
    const std::string& className() const noexcept { return className_; }
    bool isReference() const noexcept;

    std::string descriptor() const;
    std::string name() const;

    // A caller asking for `this` accepts a value declared as `declared`: the
    // kinds agree and, for objects, the classes agree unless one side is
    // java.lang.Object (the layer models no class hierarchy beyond that).
    bool accepts(const JavaType& declared) const;

    // Reads one type descriptor from the front of `text` and advances past it.
    // Void is accepted only when `allowVoid`.  Throws JavaError(BadDefinition).
    static JavaType consume(std::string_view& text, bool allowVoid);

    friend bool operator==(const JavaType&, const JavaType&) = default;

private:
    Type kind_;
    std::string className_;
};

// The dotted form of a Java class name ('/' becomes '.'), or throws
// JavaError(BadDefinition) when it is not made of Java identifiers.
std::string javaClassName(std::string_view name);

}  // namespace java
