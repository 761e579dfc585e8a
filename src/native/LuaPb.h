// LuaPb — the "pb" module: protocol-buffers encoding and decoding by message
// type name, over the types of descriptor sets loaded at run time.
//
//   pb.load(bytes)               -> true | false, message
//       adds the files of a serialized FileDescriptorSet (all or nothing)
//   pb.encode(type_name, table)  -> bytes
//   pb.decode(type_name, bytes)  -> table
//
// encode and decode raise a Lua error on an unknown type, a bad field value,
// missing required fields or bytes that do not parse.  Table shapes are
// described in PbEncode.h and PbDecode.h.  Every call of luaopen_pb gets its
// own, empty set of types.
#pragma once

#include <lua.hpp>

extern "C" int luaopen_pb(lua_State* L);
