// JavaType — descriptors and names of the supported Java types.
#include "platform/java/JavaType.h"

#include "platform/java/JavaError.h"

#include <algorithm>

namespace java {
namespace {

// Converts Java types between class names, JNI descriptors and the kind-plus-class form that the
// layer compares. Class names are stored dotted: object normalises and validates them through
// javaClassName, and descriptor turns the dots back into slashes. consume goes the other way,
// taking one type at a time off the front of a descriptor so that a caller can walk through a
// parameter list. Malformed input raises BadDefinition.
constexpr std::string_view kObjectClass = "java.lang.Object";
constexpr std::string_view kStringClass = "java.lang.String";

// Bytes from 0x80 up pass unexamined, which lets UTF-8 letters through. The cast matters because
// plain char may be signed, and such bytes would then compare as negative.
bool identifierChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$' || static_cast<unsigned char>(c) >= 0x80;
}

std::string slashed(std::string dotted) {
    std::replace(dotted.begin(), dotted.end(), '.', '/');
    return dotted;
}

// Dot-separated Java identifiers: no empty segment, none starting with a digit.
bool validClassName(std::string_view name) {
    std::size_t start = 0;
    while (true) {
        const std::size_t end = name.find('.', start);
        const std::string_view segment = name.substr(start, end == std::string_view::npos ? end : end - start);
        // "a..b", a trailing dot and an empty name each produce an empty segment and fail here;
        // "com.1x" fails on its digit.
        if (segment.empty() || (segment[0] >= '0' && segment[0] <= '9') ||
            !std::all_of(segment.begin(), segment.end(), identifierChar))
            return false;
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

}  // namespace

std::string javaClassName(std::string_view name) {
    std::string dotted(name);
    std::replace(dotted.begin(), dotted.end(), '/', '.');
    // Validation follows the replacement, so a mix such as "a/b.c" is accepted as "a.b.c". The
    // error quotes the name as given.
    if (!validClassName(dotted))
        throw JavaError(JavaError::Kind::BadDefinition, "invalid Java class name \"" + std::string(name) + "\"");
    return dotted;
}

JavaType::JavaType(Type kind) : kind_(kind) {
    // Setting the class here makes a String type equal however it was built, since operator==
    // compares the class name too.
    if (kind == Type::String) className_ = kStringClass;
    if (kind == Type::Object) className_ = kObjectClass;
}

JavaType JavaType::object(std::string_view className) {
    std::string dotted = javaClassName(className);
    // Compared after normalising, so the slashed spelling also becomes the String kind.
    if (dotted == kStringClass) return JavaType(Type::String);
    JavaType type(Type::Object);
    type.className_ = std::move(dotted);
    return type;
}

bool JavaType::isReference() const noexcept {
    return kind_ == Type::String || kind_ == Type::LongArray || kind_ == Type::ByteArray ||
           kind_ == Type::Object;
}

std::string JavaType::descriptor() const {
    switch (kind_) {
    case Type::Void: return "V";
    case Type::Boolean: return "Z";
    case Type::Int: return "I";
    case Type::Long: return "J";
    case Type::LongArray: return "[J";
    case Type::ByteArray: return "[B";
    case Type::String:
    case Type::Object: return "L" + slashed(className_) + ";";
    }
    return "?";
}

std::string JavaType::name() const {
    switch (kind_) {
    case Type::Void: return "void";
    case Type::Boolean: return "boolean";
    case Type::Int: return "int";
    case Type::Long: return "long";
    case Type::LongArray: return "long[]";
    case Type::ByteArray: return "byte[]";
    case Type::String:
    case Type::Object: return className_;
    }
    return "?";
}

bool JavaType::accepts(const JavaType& declared) const {
    if (kind_ != declared.kind_) return false;
    if (kind_ != Type::Object) return true;
    // For objects the test works both ways: View accepts Object and Object accepts View, but View
    // refuses Rect. Object does not accept a String, whose kind differs.
    return className_ == declared.className_ || className_ == kObjectClass ||
           declared.className_ == kObjectClass;
}

JavaType JavaType::consume(std::string_view& text, bool allowVoid) {
    // Builds the error for the caller to throw. text is not advanced before a type is complete, so
    // the message quotes the input from the start of the failing type.
    auto fail = [&](const std::string& why) {
        return JavaError(JavaError::Kind::BadDefinition, why + " at \"" + std::string(text) + "\"");
    };
    if (text.empty()) throw fail("a type is missing");
    const char first = text.front();
    auto take = [&](std::size_t n, JavaType type) {
        text.remove_prefix(n);
        return type;
    };
    switch (first) {
    case 'V':
        if (!allowVoid) throw fail("void is only a result type");
        return take(1, Type::Void);
    case 'Z': return take(1, Type::Boolean);
    case 'I': return take(1, Type::Int);
    case 'J': return take(1, Type::Long);
    case '[':
        if (text.starts_with("[J")) return take(2, Type::LongArray);
        if (text.starts_with("[B")) return take(2, Type::ByteArray);
        throw fail("the only arrays supported are long[] and byte[]");
    case 'L': {
        const auto end = text.find(';');
        if (end == std::string_view::npos) throw fail("a class type lacks its ';'");
        // Needed because object would accept dots as well.
        if (text.substr(1, end - 1).find('.') != std::string_view::npos)
            throw fail("class names in descriptors use '/'");
        // For "Ljava/lang/String;" the ';' is at 17, so the name is the 16 characters from 1 and
        // take removes 18. "L;" gives an empty name, which object refuses.
        JavaType type = object(text.substr(1, end - 1));
        return take(end + 1, std::move(type));
    }
    default: throw fail("unsupported type");
    }
}

}  // namespace java
