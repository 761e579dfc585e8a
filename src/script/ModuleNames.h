// ModuleNames — a module is one entry of package.loaded whatever the letter
// case of its name: the host imports "net/network" (script files are found
// by their lower-case paths), and a script's require("Net/Network") must get
// that same table, not load a second one beside it.
#pragma once

namespace lua {
class Env;
}

namespace KSFramework {

// Folds the names of package.loaded to lower case (base::lowerCase), those
// already there and every one read or written from now on.
void FoldModuleNameCase(lua::Env& env);

}  // namespace KSFramework
