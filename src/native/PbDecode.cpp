// PbDecode — protocol-buffers message to Lua table, through reflection.
//
// Every Lua call here may raise; no frame owns anything that needs
// destroying, and strings are read by reference.
#include "native/PbDecode.h"

#include <google/protobuf/descriptor.h>

#include <stdexcept>

namespace native {

namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

// Declared ahead because the three functions recurse: pushTable calls pushField, which calls
// pushValue, which calls pushTable again for a message value.
void pushTable(lua_State* L, const Message& message, std::string* scratch);

// Pushes one value of a field: the singular value when `at` < 0, else the
// element `at` of a repeated field.
void pushValue(lua_State* L, const Message& message, const FieldDescriptor& field, int at, std::string* scratch) {
    // Each case must use the accessor that matches cpp_type, because reflection aborts the process
    // on a type mismatch. Whatever the case, one Lua value is left on the stack.
    const Reflection& r = *message.GetReflection();
    const bool one = at < 0;
    switch (field.cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32:
        lua_pushinteger(L, one ? r.GetInt32(message, &field) : r.GetRepeatedInt32(message, &field, at));
        break;
    case FieldDescriptor::CPPTYPE_INT64:
        lua_pushinteger(L, one ? r.GetInt64(message, &field) : r.GetRepeatedInt64(message, &field, at));
        break;
    case FieldDescriptor::CPPTYPE_UINT32:
        // A 64-bit Lua integer holds the full range, so 4294967295 stays positive.
        lua_pushinteger(L, one ? r.GetUInt32(message, &field) : r.GetRepeatedUInt32(message, &field, at));
        break;
    case FieldDescriptor::CPPTYPE_UINT64:
        // The cast keeps the bits: 18446744073709551615 comes out as -1, which encoding turns back
        // into the same value.
        lua_pushinteger(L, static_cast<lua_Integer>(one ? r.GetUInt64(message, &field)
                                                        : r.GetRepeatedUInt64(message, &field, at)));
        break;
    case FieldDescriptor::CPPTYPE_DOUBLE:
        lua_pushnumber(L, one ? r.GetDouble(message, &field) : r.GetRepeatedDouble(message, &field, at));
        break;
    case FieldDescriptor::CPPTYPE_FLOAT:
        lua_pushnumber(L, one ? r.GetFloat(message, &field) : r.GetRepeatedFloat(message, &field, at));
        break;
    case FieldDescriptor::CPPTYPE_BOOL:
        lua_pushboolean(L, one ? r.GetBool(message, &field) : r.GetRepeatedBool(message, &field, at));
        break;
    case FieldDescriptor::CPPTYPE_ENUM: {
        const int number = one ? r.GetEnumValue(message, &field) : r.GetRepeatedEnumValue(message, &field, at);
        // An open enum can carry a number that its definition does not name; the number itself is
        // then pushed, and encodeValue accepts both forms.
        if (const auto* value = field.enum_type()->FindValueByNumber(number)) {
            lua_pushlstring(L, value->name().data(), value->name().size());
        } else {
            lua_pushinteger(L, number);
        }
        break;
    }
    // Covers bytes fields as well as string fields. The reference may point into scratch, which
    // the next string can overwrite, but lua_pushlstring has copied the text by then. Passing the
    // size keeps embedded NUL bytes.
    case FieldDescriptor::CPPTYPE_STRING: {
        const std::string& text = one ? r.GetStringReference(message, &field, scratch)
                                      : r.GetRepeatedStringReference(message, &field, at, scratch);
        lua_pushlstring(L, text.data(), text.size());
        break;
    }
    case FieldDescriptor::CPPTYPE_MESSAGE:
        pushTable(L, one ? r.GetMessage(message, &field) : r.GetRepeatedMessage(message, &field, at), scratch);
        break;
    }
}

// Leaves one value on the stack, which pushTable then stores under the field's name.
void pushField(lua_State* L, const Message& message, const FieldDescriptor& field, std::string* scratch) {
    const Reflection& r = *message.GetReflection();
    if (!field.is_repeated()) {
        pushValue(L, message, field, -1, scratch);
        return;
    }
    const int count = r.FieldSize(message, &field);
    // Tested before the plain repeated case because a map field also counts as repeated; its
    // elements are entry messages with a key field and a value field.
    if (field.is_map()) {
        const Descriptor& entryType = *field.message_type();
        lua_createtable(L, 0, count);
        for (int i = 0; i < count; ++i) {
            const Message& entry = r.GetRepeatedMessage(message, &field, i);
            pushValue(L, entry, *entryType.map_key(), -1, scratch);
            pushValue(L, entry, *entryType.map_value(), -1, scratch);
            // Takes the key and value just pushed and stores them in the map's table, which lies
            // at -3 below them.
            lua_rawset(L, -3);
        }
        return;
    }
    lua_createtable(L, count, 0);
    for (int i = 0; i < count; ++i) {
        pushValue(L, message, field, i, scratch);
        // Protobuf counts elements from 0 and Lua sequences from 1, so element 0 lands at index 1.
        lua_rawseti(L, -2, i + 1);
    }
}

void pushTable(lua_State* L, const Message& message, std::string* scratch) {
    // Nesting is bounded by the parser's recursion limit; a level holds at
    // most its table, a key, a map's table, a map key and a map value.
    if (!lua_checkstack(L, 6)) throw std::runtime_error("Lua stack exhausted");
    const Descriptor& type = *message.GetDescriptor();
    const Reflection& r = *message.GetReflection();
    lua_createtable(L, 0, type.field_count());
    for (int i = 0; i < type.field_count(); ++i) {
        const FieldDescriptor& field = *type.field(i);
        // Leaves an unset field out of the table, so a script can tell unset from default. A plain
        // proto3 int32 has no presence and is written as 0; an unset optional one reads as nil.
        if (field.has_presence() && !r.HasField(message, &field)) continue;
        lua_pushlstring(L, field.name().data(), field.name().size());
        pushField(L, message, field, scratch);
        // A raw set pops the name and value, so the table is on top again for the next field.
        lua_rawset(L, -3);
    }
}

}  // namespace

void pushMessage(lua_State* L, const Message& message, std::string* scratch) {
    pushTable(L, message, scratch);
}

}  // namespace native
