// Stack — the messages for values that do not fit.
#include "platform/lua/Stack.h"

#include "platform/lua/Error.h"

namespace lua::detail {
namespace {

// Turns a value that does not fit into a thrown Error. The functions below choose the problem
// text, and fail puts the place in front, as in "bad argument #2 to 'f' (integer out of range)".
[[noreturn]] void fail(lua_State* L, int index, const Site& site, const std::string& problem) {
    std::string message;
    switch (site.number) {
    case Site::kValue: message = "bad value for '"; break;
    case Site::kSelf: message = "bad self for '"; break;
    case Site::kResult: message = "bad result from '"; break;
    default: message = "bad argument #" + std::to_string(site.number) + " to '"; break;
    }
    message += site.function;
    message += "' (";
    message += problem;
    // A self that is no host object at all suggests a call written with '.'; a boxed object of the
    // wrong class gets no hint.
    if (site.number == Site::kSelf && !toBox(L, index)) message += "; call methods with ':'";
    message += ')';
    throw Error(message);
}

}  // namespace

void badValue(lua_State* L, int index, const Site& site, const std::string& expected) {
    fail(L, index, site, expected + " expected, got " + typeNameAt(L, index));
}

void badInteger(lua_State* L, int index, const Site& site) {
    // For 1.5, "integer expected, got number" would hide the real problem, the fraction.
    if (lua_type(L, index) == LUA_TNUMBER) fail(L, index, site, "number has no integer representation");
    badValue(L, index, site, "integer");
}

void outOfRange(lua_State* L, int index, const Site& site) { fail(L, index, site, "integer out of range"); }

}  // namespace lua::detail
