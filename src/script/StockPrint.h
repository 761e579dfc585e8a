// StockPrint — Lua's `print` as stock Lua 5.3 has it, written to the engine
// console: each argument goes through the global `tostring` as it is at the
// call, the results are joined by tabs into one console message.  A
// `tostring` that gives no string (or number) is an error, as in stock Lua.
// The binding layer's own print converts as the built-in `tostring` does,
// whatever a script has put into the global.
#pragma once

namespace lua {
class Env;
}

namespace KSFramework {

class StockPrint {
public:
    StockPrint() = delete;

    // Sets the global `print` of `env`.
    static void Register(lua::Env& env);
};

}  // namespace KSFramework
