// Value — conversions between Lua stack values and host values.
#include "platform/lua/Value.h"

#include <cmath>

#include "platform/lua/Box.h"
#include "platform/lua/Error.h"

namespace lua {
namespace {

// Carries values between the Lua stack and the host's variant. fromStack picks the alternative
// from the slot's Lua type, and push writes the held alternative back. The typed accessors take
// out the alternative they want and otherwise end in wrongKind, which throws, so they need no
// return after it. The variant's index doubles as the Type and as the position in the name table,
// so all three must keep the same order.
[[noreturn]] void wrongKind(const Value& value, const char* wanted) {
    throw Error(std::string(wanted) + " expected, got " + value.typeName());
}

}  // namespace

bool Value::truthy() const noexcept {
    if (isNil()) return false;
    if (const bool* boolean = std::get_if<bool>(&data_)) return *boolean;
    // Zero and the empty string get here and count as true, as in Lua.
    return true;
}

bool Value::asBoolean() const {
    if (const bool* boolean = std::get_if<bool>(&data_)) return *boolean;
    wrongKind(*this, "boolean");
}

lua_Integer Value::asInteger() const {
    if (const lua_Integer* integer = std::get_if<lua_Integer>(&data_)) return *integer;
    if (const double* number = std::get_if<double>(&data_)) {
        lua_Integer integer = 0;
        // Flooring gives the range check a whole number, and comparing back rejects fractions: 3.0
        // gives 3, while 3.5 floors to 3, differs from 3.5 and throws. NaN, infinities and values
        // too large for lua_Integer fail the range check, before a cast that would be undefined
        // for them.
        if (lua_numbertointeger(std::floor(*number), &integer) && static_cast<double>(integer) == *number)
            return integer;
        throw Error("number has no integer representation");
    }
    wrongKind(*this, "integer");
}

double Value::asNumber() const {
    if (const double* number = std::get_if<double>(&data_)) return *number;
    // Integers beyond 2^53 in size may be rounded, as a double cannot hold them all.
    if (const lua_Integer* integer = std::get_if<lua_Integer>(&data_)) return static_cast<double>(*integer);
    wrongKind(*this, "number");
}

// The reference points into this Value, so it must not outlive it or an assignment to it. Numbers
// are not turned into text.
const std::string& Value::asString() const {
    if (const std::string* text = std::get_if<std::string>(&data_)) return *text;
    wrongKind(*this, "string");
}

base::Bytes Value::asBytes() const {
    const std::string& text = asString();
    return base::Bytes(text.begin(), text.end());
}

Table Value::asTable() const {
    if (const Table* table = std::get_if<Table>(&data_)) return *table;
    wrongKind(*this, "table");
}

Function Value::asFunction() const {
    if (const Function* function = std::get_if<Function>(&data_)) return *function;
    wrongKind(*this, "function");
}

const char* Value::typeName() const noexcept {
    static const char* const names[] = {"nil",   "boolean",  "integer", "number", "string",
                                        "table", "function", "object",  "other"};
    return names[data_.index()];
}

void Value::push(lua_State* L) const {
    switch (type()) {
    case Type::Nil: lua_pushnil(L); break;
    case Type::Boolean: lua_pushboolean(L, std::get<bool>(data_)); break;
    case Type::Integer: lua_pushinteger(L, std::get<lua_Integer>(data_)); break;
    case Type::Number: lua_pushnumber(L, std::get<double>(data_)); break;
    case Type::String: {
        const std::string& text = std::get<std::string>(data_);
        // The length is passed along because the text may contain zero bytes.
        lua_pushlstring(L, text.data(), text.size());
        break;
    }
    case Type::Table: std::get<Table>(data_).push(L); break;
    case Type::Function: std::get<Function>(data_).push(L); break;
    case Type::Object: {
        const HostObject& object = std::get<HostObject>(data_);
        // The push function was stored with the slot when the Value was built, because the variant
        // itself does not know the object's C++ class.
        object.push(L, object.slot);
        break;
    }
    case Type::Other: std::get<Reference>(data_).push(L); break;
    }
}

Value Value::fromStack(lua_State* L, int index) {
    switch (lua_type(L, index)) {
    case LUA_TNONE:
    case LUA_TNIL: return Value();
    // lua_toboolean returns an int, which without the cast would select the integer constructor.
    case LUA_TBOOLEAN: return Value(static_cast<bool>(lua_toboolean(L, index)));
    case LUA_TNUMBER:
        // lua_tonumber accepts integers too, so this test must come first to keep the two apart.
        if (lua_isinteger(L, index)) return Value(lua_tointeger(L, index));
        return Value(static_cast<double>(lua_tonumber(L, index)));
    case LUA_TSTRING: {
        std::size_t length = 0;
        const char* text = lua_tolstring(L, index, &length);
        return Value(std::string(text, length));
    }
    case LUA_TTABLE: return Value(Table::fromStack(L, index));
    case LUA_TFUNCTION: return Value(Function::fromStack(L, index));
    case LUA_TUSERDATA:
        // Without a box this is foreign userdata, which falls through and is kept as a reference.
        if (const detail::Box* box = detail::toBox(L, index)) {
            if (!box->slot.live()) return Value();
            return Value(box->slot, &detail::pushRecordedSlot);
        }
        [[fallthrough]];
    default: {
        Value other;
        other.data_ = Reference::fromStack(L, index);
        return other;
    }
    }
}

bool operator==(const Value& a, const Value& b) {
    // Kinds are not converted: Integer 1 and Number 1.0 are unequal here, although Lua's == calls
    // them equal.
    if (a.type() != b.type()) return false;
    switch (a.type()) {
    case Value::Type::Nil: return true;
    case Value::Type::Boolean: return std::get<bool>(a.data_) == std::get<bool>(b.data_);
    case Value::Type::Integer: return std::get<lua_Integer>(a.data_) == std::get<lua_Integer>(b.data_);
    case Value::Type::Number: return std::get<double>(a.data_) == std::get<double>(b.data_);
    case Value::Type::String: return std::get<std::string>(a.data_) == std::get<std::string>(b.data_);
    case Value::Type::Table: return std::get<Table>(a.data_).sameValue(std::get<Table>(b.data_));
    case Value::Type::Function: return std::get<Function>(a.data_).sameValue(std::get<Function>(b.data_));
    case Value::Type::Object:
        return std::get<Value::HostObject>(a.data_).slot.identity() ==
               std::get<Value::HostObject>(b.data_).slot.identity();
    case Value::Type::Other: return std::get<Reference>(a.data_).sameValue(std::get<Reference>(b.data_));
    }
    return false;
}

}  // namespace lua
