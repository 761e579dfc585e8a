// Value — one Java value with its Java type: an argument, a result, a field.
//
// Every value knows its Java type, nulls included: a null String is not a null
// Object of some class, and the method a call reaches is chosen by the
// argument types (Java overloads).  JavaTraits maps the C++ types that cross
// the layer onto Java types:
//
//   bool -> boolean        32-bit signed integers -> int
//   64-bit signed integers -> long
//   std::string, std::string_view, const char* -> String (a null char* is a null String)
//   std::vector<std::int64_t> -> long[]    base::Bytes -> byte[]
//   java::Object -> its class              std::optional<T> -> T or a null T
//
// Other C++ types (unsigned, char, floating point) do not compile, so that no
// value changes its Java type silently.  Results of a reference type read as
// T must not be null; read them as std::optional<T> to accept a null.
#pragma once

#include "base/Bytes.h"
#include "platform/java/JavaType.h"

#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace java {

class Instance;

class Value {
public:
    Value() = default;  // void: the result of a void method

    static Value ofBoolean(bool value);
    static Value ofInt(std::int32_t value);
    static Value ofLong(std::int64_t value);
    static Value ofString(std::string value);
    static Value ofLongArray(std::vector<std::int64_t> value);
    static Value ofBytes(base::Bytes value);
    // A live simulated object; `instance` must not be null (use null() for that).
    static Value ofObject(std::shared_ptr<Instance> instance);
    // A Java null of a reference type.
    static Value null(const JavaType& type);
    // The value of a supported C++ type (see JavaTraits).
    template <class T>
    static Value of(const T& value);

    const JavaType& type() const noexcept { return type_; }
    bool isVoid() const noexcept { return type_.kind() == Type::Void; }
    bool isNull() const noexcept { return null_; }

    // Each throws JavaError(WrongType) for another type and, for the
    // reference types, JavaError(NullValue) for a null.
    bool asBoolean() const;
    std::int32_t asInt() const;
    std::int64_t asLong() const;
    const std::string& asString() const;
    const std::vector<std::int64_t>& asLongArray() const;
    const base::Bytes& asBytes() const;
    const std::shared_ptr<Instance>& asInstance() const;

    // The value as a supported C++ type (see JavaTraits).
    template <class T>
    T as() const;

    // "(int) 5", "(java.lang.String) \"abc\"", "(android.graphics.Rect) #3", "(long[]) null".
    std::string toString() const;

    // Same type and value; objects are equal when they are the same object.
    friend bool operator==(const Value&, const Value&) = default;

private:
    using Data = std::variant<std::monostate, bool, std::int32_t, std::int64_t, std::string,
                              std::vector<std::int64_t>, base::Bytes, std::shared_ptr<Instance>>;

    Value(JavaType type, Data data) : type_(std::move(type)), data_(std::move(data)) {}
    template <class T>
    const T& expect(Type kind) const;

    JavaType type_;
    bool null_ = false;
    Data data_;
};

std::ostream& operator<<(std::ostream& out, const Value& value);

// JavaTraits<T>: the Java type of T (type()), whether it is a reference type
// (reference), and the conversions toValue / fromValue.  Specialised below for
// the built-in types and in Object.h for object handles.
template <class T>
struct JavaTraits;

template <>
struct JavaTraits<bool> {
    static constexpr bool reference = false;
    static JavaType type() { return Type::Boolean; }
    static Value toValue(bool value) { return Value::ofBoolean(value); }
    static bool fromValue(const Value& value) { return value.asBoolean(); }
};

template <std::signed_integral T>
    requires(sizeof(T) == 4)
struct JavaTraits<T> {
    static constexpr bool reference = false;
    static JavaType type() { return Type::Int; }
    static Value toValue(T value) { return Value::ofInt(value); }
    static T fromValue(const Value& value) { return value.asInt(); }
};

template <std::signed_integral T>
    requires(sizeof(T) == 8)
struct JavaTraits<T> {
    static constexpr bool reference = false;
    static JavaType type() { return Type::Long; }
    static Value toValue(T value) { return Value::ofLong(value); }
    static T fromValue(const Value& value) { return value.asLong(); }
};

template <>
struct JavaTraits<std::string> {
    static constexpr bool reference = true;
    static JavaType type() { return Type::String; }
    static Value toValue(const std::string& value) { return Value::ofString(value); }
    static std::string fromValue(const Value& value) { return value.asString(); }
};

template <>
struct JavaTraits<std::string_view> {
    static constexpr bool reference = true;
    static JavaType type() { return Type::String; }
    static Value toValue(std::string_view value) { return Value::ofString(std::string(value)); }
};

template <>
struct JavaTraits<const char*> {
    static constexpr bool reference = true;
    static JavaType type() { return Type::String; }
    static Value toValue(const char* value) {
        return value ? Value::ofString(value) : Value::null(Type::String);
    }
};

template <>
struct JavaTraits<char*> : JavaTraits<const char*> {};

template <>
struct JavaTraits<std::vector<std::int64_t>> {
    static constexpr bool reference = true;
    static JavaType type() { return Type::LongArray; }
    static Value toValue(const std::vector<std::int64_t>& value) { return Value::ofLongArray(value); }
    static std::vector<std::int64_t> fromValue(const Value& value) { return value.asLongArray(); }
};

template <>
struct JavaTraits<base::Bytes> {
    static constexpr bool reference = true;
    static JavaType type() { return Type::ByteArray; }
    static Value toValue(const base::Bytes& value) { return Value::ofBytes(value); }
    static base::Bytes fromValue(const Value& value) { return value.asBytes(); }
};

template <class T>
struct JavaTraits<std::optional<T>> {
    static_assert(JavaTraits<T>::reference, "only a Java reference type can be null");
    static constexpr bool reference = true;
    static JavaType type() { return JavaTraits<T>::type(); }
    static Value toValue(const std::optional<T>& value) {
        return value ? JavaTraits<T>::toValue(*value) : Value::null(type());
    }
    static std::optional<T> fromValue(const Value& value) {
        if (value.isNull() && type().accepts(value.type())) return std::nullopt;
        return JavaTraits<T>::fromValue(value);
    }
};

// A Value passes through unchanged, so that callers can spell a type
// explicitly (Value::ofLong(5), Value::null(JavaType::object("a.B"))).
template <>
struct JavaTraits<Value> {
    static Value toValue(const Value& value) { return value; }
    static Value fromValue(const Value& value) { return value; }
};

template <class T>
Value Value::of(const T& value) {
    return JavaTraits<std::decay_t<T>>::toValue(value);
}

template <class T>
T Value::as() const {
    return JavaTraits<T>::fromValue(*this);
}

// The argument list of a call, each argument typed by JavaTraits.
template <class... A>
std::vector<Value> valuesOf(const A&... values) {
    return std::vector<Value>{Value::of(values)...};
}

// The Java result type a call expecting R asks for (void for void).
template <class R>
JavaType resultTypeOf() {
    if constexpr (std::is_void_v<R>)
        return Type::Void;
    else
        return JavaTraits<R>::type();
}

template <class R>
R resultAs(const Value& value) {
    if constexpr (!std::is_void_v<R>) return value.as<R>();
}

}  // namespace java
