// PbEncode — Lua table to protocol-buffers message, through reflection.
#include "native/PbEncode.h"

#include "base/Utf8.h"

#include <google/protobuf/descriptor.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

namespace native {

namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

// Deeper than the wire format's own parse limit, a table that contains itself.
constexpr int kMaxDepth = 100;

// Throws a C++ exception, not a Lua error, so encoding has to run inside runCxx. Strings on the
// frames above are destroyed as the exception unwinds.
[[noreturn]] void fail(const FieldDescriptor& field, const std::string& what) {
    throw std::runtime_error("field '" + field.full_name() + "': " + what);
}

std::string typeOf(lua_State* L, int index) {
    return luaL_typename(L, index);
}

// Bounds are inclusive and compared as 64-bit values, so a caller may narrow the result to its
// field's type without loss.
std::int64_t integerValue(lua_State* L, int index, const FieldDescriptor& field, std::int64_t min,
                          std::int64_t max) {
    // Tests the actual type because Lua's conversion would also accept the string "5" as a number.
    if (lua_type(L, index) != LUA_TNUMBER) fail(field, "expected an integer, got " + typeOf(L, index));
    int exact = 0;
    // A float with an integer value passes, so 3.0 gives 3, while 3.5 leaves exact at 0 and is
    // rejected.
    const lua_Integer value = lua_tointegerx(L, index, &exact);
    if (!exact) fail(field, "expected an integer, got a number with no integer value");
    if (value < min || value > max) fail(field, "value " + std::to_string(value) + " is out of range");
    return value;
}

// Takes the bounds from T, which must be a type whose limits fit in std::int64_t. For
// std::int32_t, 2147483647 passes and 2147483648 is out of range.
template <class T>
std::int64_t integerValue(lua_State* L, int index, const FieldDescriptor& field) {
    return integerValue(L, index, field, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
}

double numberValue(lua_State* L, int index, const FieldDescriptor& field) {
    if (lua_type(L, index) != LUA_TNUMBER) fail(field, "expected a number, got " + typeOf(L, index));
    return lua_tonumber(L, index);
}

bool booleanValue(lua_State* L, int index, const FieldDescriptor& field) {
    if (lua_type(L, index) != LUA_TBOOLEAN) fail(field, "expected a boolean, got " + typeOf(L, index));
    return lua_toboolean(L, index) != 0;
}

// Numbers are refused rather than converted: lua_tolstring would change a number on the stack into
// a string in place, which breaks lua_next when that slot is a map key.
std::string stringValue(lua_State* L, int index, const FieldDescriptor& field) {
    if (lua_type(L, index) != LUA_TSTRING) fail(field, "expected a string, got " + typeOf(L, index));
    std::size_t size = 0;
    const char* data = lua_tolstring(L, index, &size);
    std::string value(data, size);
    // Only proto3 string fields are checked for UTF-8; bytes fields and proto2 strings take any
    // bytes, embedded NULs included.
    if (field.type() == FieldDescriptor::TYPE_STRING && field.file()->syntax() == FileDescriptor::SYNTAX_PROTO3 &&
        !base::Utf8::isValid(value)) {
        fail(field, "text is not valid UTF-8 (binary data belongs in a bytes field)");
    }
    return value;
}

int enumValue(lua_State* L, int index, const FieldDescriptor& field) {
    const auto& type = *field.enum_type();
    // A string is looked up only as a value name, so "2" fails unless a value has that name; the
    // number 2 takes the path below.
    if (lua_type(L, index) == LUA_TSTRING) {
        std::size_t size = 0;
        const char* data = lua_tolstring(L, index, &size);
        const std::string name(data, size);
        const auto* value = type.FindValueByName(name);
        if (!value) fail(field, "enum '" + type.full_name() + "' has no value named '" + name + "'");
        return value->number();
    }
    if (lua_type(L, index) != LUA_TNUMBER) {
        fail(field, "expected an enum value name or number, got " + typeOf(L, index));
    }
    const auto number = static_cast<int>(integerValue<std::int32_t>(L, index, field));
    // proto3 enums are open and keep unnamed numbers; proto2 enums are closed.
    if (type.file()->syntax() == FileDescriptor::SYNTAX_PROTO2 && !type.FindValueByNumber(number)) {
        fail(field, "enum '" + type.full_name() + "' has no value numbered " + std::to_string(number));
    }
    return number;
}

// Reflection's Set and Add functions for one type share this signature, which lets put choose
// between them at run time.
template <class T>
using Setter = void (Reflection::*)(Message*, const FieldDescriptor*, T) const;

// Sets a singular field or appends to a repeated one.
template <class T>
void put(Message& message, const FieldDescriptor& field, bool append, T value, Setter<T> set, Setter<T> add) {
    (message.GetReflection()->*(append ? add : set))(&message, &field, std::move(value));
}

void encodeInto(lua_State* L, int index, Message& message, int depth);

// Converts the Lua value at index and stores it. With append false it sets a singular field or one
// half of a map entry; with append true it adds an element. The index must be absolute, because
// nested tables push more values. On success the stack is left as it was found.
void encodeValue(lua_State* L, int index, Message& message, const FieldDescriptor& field, bool append,
                 int depth) {
    using R = Reflection;
    switch (field.cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32:
        put<std::int32_t>(message, field, append, static_cast<std::int32_t>(integerValue<std::int32_t>(L, index, field)),
                          &R::SetInt32, &R::AddInt32);
        break;
    case FieldDescriptor::CPPTYPE_INT64:
        put<std::int64_t>(message, field, append, integerValue<std::int64_t>(L, index, field), &R::SetInt64,
                          &R::AddInt64);
        break;
    case FieldDescriptor::CPPTYPE_UINT32:
        // Explicit bounds refuse negative numbers here: -1 is out of range for a 32-bit field,
        // while a 64-bit unsigned field takes it as 18446744073709551615.
        put<std::uint32_t>(message, field, append,
                           static_cast<std::uint32_t>(integerValue(L, index, field, 0, std::numeric_limits<std::uint32_t>::max())),
                           &R::SetUInt32, &R::AddUInt32);
        break;
    case FieldDescriptor::CPPTYPE_UINT64:
        // Lua integers are signed: values above the signed range arrive as
        // negative integers, as decoding hands them out.
        put<std::uint64_t>(message, field, append, static_cast<std::uint64_t>(integerValue<std::int64_t>(L, index, field)),
                           &R::SetUInt64, &R::AddUInt64);
        break;
    case FieldDescriptor::CPPTYPE_DOUBLE:
        put<double>(message, field, append, numberValue(L, index, field), &R::SetDouble, &R::AddDouble);
        break;
    case FieldDescriptor::CPPTYPE_FLOAT:
        put<float>(message, field, append, static_cast<float>(numberValue(L, index, field)), &R::SetFloat,
                   &R::AddFloat);
        break;
    case FieldDescriptor::CPPTYPE_BOOL:
        put<bool>(message, field, append, booleanValue(L, index, field), &R::SetBool, &R::AddBool);
        break;
    case FieldDescriptor::CPPTYPE_ENUM:
        put<int>(message, field, append, enumValue(L, index, field), &R::SetEnumValue, &R::AddEnumValue);
        break;
    case FieldDescriptor::CPPTYPE_STRING:
        put<std::string>(message, field, append, stringValue(L, index, field), &R::SetString, &R::AddString);
        break;
    case FieldDescriptor::CPPTYPE_MESSAGE: {
        if (lua_type(L, index) != LUA_TTABLE) fail(field, "expected a table, got " + typeOf(L, index));
        const Reflection& reflection = *message.GetReflection();
        // Both calls create the inner message inside its parent, which owns it. An empty table
        // therefore still marks a singular message field as set.
        Message* inner = append ? reflection.AddMessage(&message, &field) : reflection.MutableMessage(&message, &field);
        encodeInto(L, index, *inner, depth + 1);
        break;
    }
    }
}

void encodeList(lua_State* L, int index, Message& message, const FieldDescriptor& field, int depth) {
    if (lua_type(L, index) != LUA_TTABLE) fail(field, "expected a sequence, got " + typeOf(L, index));
    // The raw length need not match the number of entries: {1, 2, x = 3} has length 2 but three
    // entries, so the two are compared below.
    const lua_Unsigned length = lua_rawlen(L, index);
    lua_Unsigned entries = 0;
    lua_pushnil(L);
    while (lua_next(L, index)) {
        ++entries;
        lua_pop(L, 1);
    }
    // Equal counts do not prove a sequence: {1, nil, 3, x = 1} can count 3 on both sides. The
    // missing element then reaches encodeValue as nil and fails its type check. An empty table
    // passes and adds nothing.
    if (entries != length) fail(field, "expected a sequence, got a table with other keys or holes");
    for (lua_Unsigned i = 1; i <= length; ++i) {
        lua_rawgeti(L, index, static_cast<lua_Integer>(i));
        encodeValue(L, lua_gettop(L), message, field, true, depth);
        lua_pop(L, 1);
    }
}

// Writes each pair as an entry message appended to the field, in whatever order lua_next yields.
void encodeMap(lua_State* L, int index, Message& message, const FieldDescriptor& field, int depth) {
    if (lua_type(L, index) != LUA_TTABLE) fail(field, "expected a table, got " + typeOf(L, index));
    const Descriptor& entryType = *field.message_type();
    const Reflection& reflection = *message.GetReflection();
    lua_pushnil(L);
    while (lua_next(L, index)) {
        const int value = lua_gettop(L);
        // The entry is added before its key and value are checked, so a failure leaves it half
        // filled; the caller must discard the message after an exception.
        Message& entry = *reflection.AddMessage(&message, &field);
        // The key goes through the same strict checks as a value, so the string key "1" is refused
        // for an int32 map. The entry counts as a level: a message held in a map at depth 0 is
        // encoded at depth 2.
        encodeValue(L, value - 1, entry, *entryType.map_key(), false, depth + 1);
        encodeValue(L, value, entry, *entryType.map_value(), false, depth + 1);
        lua_pop(L, 1);
    }
}

void encodeInto(lua_State* L, int index, Message& message, int depth) {
    const Descriptor& type = *message.GetDescriptor();
    // The top table has depth 0, so depth 100 still passes and 101 throws. Testing before the
    // table is read is what ends the recursion on a table that contains itself.
    if (depth > kMaxDepth) {
        throw std::runtime_error("message '" + type.full_name() + "' is nested more than " +
                                 std::to_string(kMaxDepth) + " levels deep (does a table contain itself?)");
    }
    // Four slots cover this level: the field's key and value, plus the key and value of a list or
    // map being walked. Nested messages reserve their own.
    if (!lua_checkstack(L, 4)) throw std::runtime_error("Lua stack exhausted");
    // A relative index would point at another slot once the key is pushed.
    index = lua_absindex(L, index);
    lua_pushnil(L);
    while (lua_next(L, index)) {
        // Checked before lua_tolstring, which would turn a numeric key into a string in place and
        // confuse the next lua_next.
        if (lua_type(L, -2) != LUA_TSTRING) {
            throw std::runtime_error("message '" + type.full_name() + "': a key of type " + typeOf(L, -2) +
                                     " is not a field name");
        }
        std::size_t size = 0;
        const char* key = lua_tolstring(L, -2, &size);
        const std::string name(key, size);
        const FieldDescriptor* field = type.FindFieldByName(name);
        // Unknown names are an error, so a misspelled field is reported instead of being dropped
        // silently.
        if (!field) throw std::runtime_error("message '" + type.full_name() + "' has no field '" + name + "'");
        const int value = lua_gettop(L);
        // Setting one member clears the others, so two members in one table
        // would leave whichever the table happened to list last.
        if (const auto* oneof = field->real_containing_oneof();
            oneof && message.GetReflection()->HasOneof(message, oneof)) {
            throw std::runtime_error("message '" + type.full_name() + "': fields '" +
                                     message.GetReflection()->GetOneofFieldDescriptor(message, oneof)->name() +
                                     "' and '" + name + "' of oneof '" + oneof->name() + "' are both set");
        }
        // Maps come first because a map field also counts as repeated and would otherwise be read
        // as a sequence.
        if (field->is_map()) {
            encodeMap(L, value, message, *field, depth);
        } else if (field->is_repeated()) {
            encodeList(L, value, message, *field, depth);
        } else {
            encodeValue(L, value, message, *field, false, depth);
        }
        // Removes the value but keeps the key, from which lua_next continues.
        lua_pop(L, 1);
    }
}

}  // namespace

// Adds to whatever the message already holds, so the caller passes a fresh one. Required fields
// are not checked here, and an exception leaves the message partly filled and extra values on the
// Lua stack.
void encodeTable(lua_State* L, int index, Message& message) {
    encodeInto(L, index, message, 0);
}

}  // namespace native
