// Value — construction, typed access and printing of Java values.
#include "platform/java/Value.h"

#include "platform/java/Instance.h"
#include "platform/java/JavaError.h"

#include <ostream>

namespace java {

// Pairs a Java type with a matching C++ payload in a variant, plus a flag for null. The factories
// set type and payload together, and the typed accessors all go through expect(), which checks
// both type and null before it touches the payload. Printing switches on the type instead and
// accepts every value, null and void included, so error messages can use it.
Value Value::ofBoolean(bool value) { return Value(Type::Boolean, value); }
Value Value::ofInt(std::int32_t value) { return Value(Type::Int, value); }
Value Value::ofLong(std::int64_t value) { return Value(Type::Long, value); }
Value Value::ofString(std::string value) { return Value(Type::String, std::move(value)); }
Value Value::ofLongArray(std::vector<std::int64_t> value) { return Value(Type::LongArray, std::move(value)); }
Value Value::ofBytes(base::Bytes value) { return Value(Type::ByteArray, std::move(value)); }

Value Value::ofObject(std::shared_ptr<Instance> instance) {
    if (!instance)
        throw JavaError(JavaError::Kind::NullValue,
                        "Value::ofObject needs an object; a Java null is Value::null(type)");
    // Built in its own statement because the next line moves `instance` away; within one call the
    // move could happen before className() is read. The value gets the object's own class as its
    // type.
    JavaType type = JavaType::object(instance->className());
    return Value(std::move(type), std::move(instance));
}

Value Value::null(const JavaType& type) {
    if (!type.isReference())
        throw JavaError(JavaError::Kind::WrongType, "a " + type.name() + " cannot be null");
    // The payload stays empty, so any reader must test null_ before std::get, which would throw
    // std::bad_variant_access.
    Value value(type, std::monostate{});
    value.null_ = true;
    return value;
}

template <class T>
const T& Value::expect(Type kind) const {
    // The type is tested before null, so a null String read as an int is a WrongType, not a
    // NullValue. Only the kind is compared: for objects, any class passes.
    if (type_.kind() != kind)
        throw JavaError(JavaError::Kind::WrongType,
                        "expected a Java " + JavaType(kind).name() + ", got " + toString());
    if (null_)
        throw JavaError(JavaError::Kind::NullValue,
                        "expected a Java " + JavaType(kind).name() + ", got " + toString());
    // Refers into this Value, so a caller that keeps the result must copy it or keep the Value
    // alive.
    return std::get<T>(data_);
}

bool Value::asBoolean() const { return expect<bool>(Type::Boolean); }
std::int32_t Value::asInt() const { return expect<std::int32_t>(Type::Int); }
std::int64_t Value::asLong() const { return expect<std::int64_t>(Type::Long); }
const std::string& Value::asString() const { return expect<std::string>(Type::String); }
const std::vector<std::int64_t>& Value::asLongArray() const {
    return expect<std::vector<std::int64_t>>(Type::LongArray);
}
const base::Bytes& Value::asBytes() const { return expect<base::Bytes>(Type::ByteArray); }
const std::shared_ptr<Instance>& Value::asInstance() const {
    return expect<std::shared_ptr<Instance>>(Type::Object);
}

namespace {

// Quotes and escapes a Java string so that a printed value stays on one line
// and reads back unambiguously.
std::string quoted(const std::string& text) {
    static const char* const hex = "0123456789abcdef";
    std::string out = "\"";
    // Unsigned matters: as negative chars, bytes from 0x80 up would pass the c < 0x20 test and be
    // escaped. As it is, UTF-8 text goes through unchanged.
    for (const unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20 || c == 0x7f) {
            // Always two digits, high half first: a tab, 0x09, becomes \x09.
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

}  // namespace

std::string Value::toString() const {
    if (isVoid()) return "void";
    std::string text = "(" + type_.name() + ") ";
    // Must come before the switch, since a null holds no payload for std::get to fetch.
    if (null_) return text + "null";
    switch (type_.kind()) {
    case Type::Boolean: return text + (std::get<bool>(data_) ? "true" : "false");
    case Type::Int: return text + std::to_string(std::get<std::int32_t>(data_));
    case Type::Long: return text + std::to_string(std::get<std::int64_t>(data_));
    case Type::String: return text + quoted(std::get<std::string>(data_));
    case Type::LongArray: {
        std::string items;
        // The separator goes before every item but the first, so 1 and 2 print as {1, 2} and an
        // empty array as {}.
        for (auto item : std::get<std::vector<std::int64_t>>(data_))
            items += (items.empty() ? "" : ", ") + std::to_string(item);
        return text + "{" + items + "}";
    }
    // Shows only the length, not the content.
    case Type::ByteArray: return text + std::to_string(std::get<base::Bytes>(data_).size()) + " bytes";
    case Type::Object: return text + "#" + std::to_string(std::get<std::shared_ptr<Instance>>(data_)->id());
    case Type::Void: break;
    }
    return text;
}

std::ostream& operator<<(std::ostream& out, const Value& value) { return out << value.toString(); }

}  // namespace java
