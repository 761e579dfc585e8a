// Util_script — calling functions of script modules and Lua tables by name.
#include "util/Util.h"

#include <stdexcept>

#include "base/Debuger.h"
#include "platform/lua/Function.h"
#include "platform/lua/Table.h"
#include "platform/lua/Env.h"

namespace KSFramework {

// Calls Lua functions by name. CallScriptMethod imports a module, insists that its value is a
// table and passes that to CallMethod, which looks up the function and calls it. A nil table or a
// module value of another type throws.
std::optional<lua::Results> Util::CallScriptMethod(const std::string& luaPath, const std::string& func,
                                                   const std::vector<lua::Value>& args) {
    const lua::Value module = RequireScriptEnvironment("CallScriptMethod").import(luaPath);
    if (module.type() != lua::Value::Type::Table) {
        // The throw below ends the call even when Assert returns.
        Debuger::Assert(false, "{0} Script Must Return Lua Table with functions!", luaPath);
        throw std::runtime_error("CallScriptMethod(\"" + luaPath + "\", \"" + func +
                                 "\"): the module's value is of type " + module.typeName() + ", not a table");
    }
    return CallMethod(module.asTable(), func, args);
}

std::optional<lua::Results> Util::CallMethod(const lua::Table& table, const std::string& func,
                                             const std::vector<lua::Value>& args) {
    if (table.empty()) throw std::invalid_argument("CallMethod(\"" + func + "\"): the table is nil");
    const lua::Value function = table.get(func);
    // A missing entry and one of another type both give nullopt, which callers can tell apart from
    // a call that returned no values.
    if (function.type() != lua::Value::Type::Function) return std::nullopt;
    return function.asFunction().call(args);
}

}  // namespace KSFramework
