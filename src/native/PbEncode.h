// PbEncode — fills a protocol-buffers message from a Lua table.
//
// A C++ step (see LuaCxx.h): it reads the table with raw, non-raising Lua
// calls only and throws std::runtime_error naming the field on a bad value.
// Keys are field names; a repeated field is a sequence, a map field a table
// of key/value pairs, a message field a table, an enum a value name or
// number, a bytes or string field a Lua string.
#pragma once

#include <lua.hpp>

#include <google/protobuf/message.h>

namespace native {

// `index` is the table's stack index.
void encodeTable(lua_State* L, int index, google::protobuf::Message& message);

}  // namespace native
