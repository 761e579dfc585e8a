// LogGlue — the script names of the log facility: KSFramework.Log (Debug,
// Info, Warning, Error, LogLevel), the KSFramework.LogLevel enumeration and
// KSFramework.Debuger (Assert).  The facility lives in base, which knows no
// Lua, so its glue lives here.  Trailing arguments fill the "{0}"
// placeholders.  LogErrorEvent stays the host's: its subscribers are host
// functions.
#pragma once

namespace lua {
class Env;
}

namespace KSFramework {

void RegisterLogGlue(lua::Env& env);

}  // namespace KSFramework
