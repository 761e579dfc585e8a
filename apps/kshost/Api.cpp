// Api — the environment is made as every game's is, so what is listed is
// what the registrations recorded, not a list kept beside them.
#include "Api.h"

#include <iostream>

#include "ApiText.h"
#include "LuaAnnotations.h"
#include "boot/ScriptApi.h"
#include "platform/lua/ApiListing.h"
#include "platform/lua/Env.h"

namespace kshost {

int runApi(const ApiOptions& options) {
    lua::Env env;
    KSFramework::ScriptApi::RegisterAll(env);
    const std::vector<lua::ApiClass> classes = lua::listApi(env);
    if (options.list) {
        std::cout << apiText(classes);
    } else {
        for (const std::string& file : writeLuaAnnotations(classes, *options.luals)) std::cout << file << '\n';
    }
    return 0;
}

}  // namespace kshost
