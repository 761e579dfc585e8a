// LuaPb — the "pb" module's glue: argument checks, C++ steps under runCxx,
// Lua errors raised only once the C++ steps are over.
#include "native/LuaPb.h"

#include "native/LuaCxx.h"
#include "native/PbDecode.h"
#include "native/PbEncode.h"
#include "native/PbState.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>

#include <climits>
#include <memory>
#include <stdexcept>
#include <string>

namespace native {

namespace {

// What one encode or decode call owns; boxed, so a Lua error frees it.  Its
// user value is the state box, whose descriptors its message uses: the state
// can then never be collected before it.
struct PbCall {
    // Names the metatable in the Lua registry, so it must differ from the name of any other boxed
    // type, or boxed<T> would accept the wrong userdata.
    static constexpr const char* kBoxName = "native.pb.call";
    std::unique_ptr<google::protobuf::Message> message;
    std::string bytes;
    // Lent to pushMessage as storage for string fields; it lives in the box because a Lua error
    // there would skip a local string's destructor.
    std::string scratch;
};

// Leaves the new box on top of the stack, where the callers read its index with lua_gettop.
// Upvalue 1 is the state box that luaopen_pb bound.
PbCall* newCall(lua_State* L) {
    PbCall* call = newBox<PbCall>(L);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_setuservalue(L, -2);
    return call;
}

PbState& stateOf(lua_State* L) {
    PbState* state = boxed<PbState>(L, lua_upvalueindex(1));
    if (!state) luaL_error(L, "pb: module state is gone");
    return *state;
}

void requireComplete(const google::protobuf::Message& message) {
    if (!message.IsInitialized()) {
        throw std::runtime_error("message '" + message.GetDescriptor()->full_name() +
                                 "' misses required fields: " + message.InitializationErrorString());
    }
}

// Bytes that fail to load come back as false and a message, while an argument of the wrong type
// still raises.
int load(lua_State* L) {
    PbState& state = stateOf(L);
    std::size_t size = 0;
    const char* bytes = luaL_checklstring(L, 1, &size);
    ErrorText error;
    if (!runCxx(error, [&] { state.load(bytes, size); })) {
        lua_pushboolean(L, 0);
        lua_pushstring(L, error.text);
        return 2;
    }
    lua_pushboolean(L, 1);
    return 1;
}

int encode(lua_State* L) {
    PbState& state = stateOf(L);
    const char* typeName = luaL_checkstring(L, 1);
    luaL_checktype(L, 2, LUA_TTABLE);
    // Made after the argument checks, so a bad argument raises before there is anything to free.
    PbCall* call = newCall(L);
    const int callIndex = lua_gettop(L);
    ErrorText error;
    const bool done = runCxx(error, [&] {
        call->message.reset(state.newMessage(state.messageType(typeName)));
        encodeTable(L, 2, *call->message);
        requireComplete(*call->message);
        // Deterministic, so that equal tables give equal bytes (map order).
        google::protobuf::io::StringOutputStream sink(&call->bytes);
        // Declared after sink and so destroyed before it; its destructor gives back unused buffer
        // space, so call->bytes has its final length only once the lambda has returned.
        google::protobuf::io::CodedOutputStream out(&sink);
        out.SetSerializationDeterministic(true);
        if (!call->message->SerializeToCodedStream(&out)) throw std::runtime_error("message too large to encode");
    });
    // This push can raise a memory error, so it stays outside runCxx while the box still owns the
    // bytes.
    if (done) lua_pushlstring(L, call->bytes.data(), call->bytes.size());
    // callIndex is absolute, so it still finds the box under the pushed result or under whatever a
    // failed step left on the stack.
    dropBox<PbCall>(L, callIndex);
    if (!done) return luaL_error(L, "pb.encode: %s", error.text);
    return 1;
}

int decode(lua_State* L) {
    PbState& state = stateOf(L);
    const char* typeName = luaL_checkstring(L, 1);
    std::size_t size = 0;
    const char* bytes = luaL_checklstring(L, 2, &size);
    PbCall* call = newCall(L);
    const int callIndex = lua_gettop(L);
    ErrorText error;
    bool done = runCxx(error, [&] {
        const auto& type = state.messageType(typeName);
        call->message.reset(state.newMessage(type));
        // The size is tested first because the parser takes an int. The partial parse accepts
        // missing required fields, which requireComplete then reports by name.
        if (size > static_cast<std::size_t>(INT_MAX) ||
            !call->message->ParsePartialFromArray(bytes, static_cast<int>(size))) {
            throw std::runtime_error("bytes are not a valid '" + type.full_name() + "' message");
        }
        requireComplete(*call->message);
    });
    // A step of its own that holds only pointers: a Lua error in pushMessage jumps straight out
    // past runCxx, and __gc then frees the box.
    if (done) done = runCxx(error, [&] { pushMessage(L, *call->message, &call->scratch); });
    dropBox<PbCall>(L, callIndex);
    if (!done) return luaL_error(L, "pb.decode: %s", error.text);
    return 1;
}

const luaL_Reg kFunctions[] = {
    {"load", load},
    {"encode", encode},
    {"decode", decode},
    {nullptr, nullptr},
};

}  // namespace

}  // namespace native

extern "C" int luaopen_pb(lua_State* L) {
    lua_createtable(L, 0, 3);
    native::newBox<native::PbState>(L);
    // Binds the state box as upvalue 1 of all three functions and pops it, leaving the module
    // table on top.
    luaL_setfuncs(L, native::kFunctions, 1);
    return 1;
}
