// PbDecode — turns a protocol-buffers message into a Lua table.
//
// A Lua step (see LuaCxx.h): it may raise a Lua memory error, so it keeps no
// C++ object with a destructor on its frames; it throws only when the Lua
// stack cannot grow.  Fields are keyed by name.  A field that tracks presence
// (message fields, oneof members, proto2 and proto3 `optional` fields) appears
// only when set; other singular fields always appear, with their default when
// unset.  Repeated fields are sequences (empty when unset), maps are tables,
// enums are value names (numbers when the value has no name), 64-bit
// unsigned values above the signed range come out as negative integers.
#pragma once

#include <lua.hpp>

#include <google/protobuf/message.h>

#include <string>

namespace native {

// Pushes the table.  `scratch` is storage the reflection API may need for
// string fields; it must outlive the call.
void pushMessage(lua_State* L, const google::protobuf::Message& message, std::string* scratch);

}  // namespace native
