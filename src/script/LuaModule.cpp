// LuaModule — the environment's life, the script loader and the import cache.
#include "script/LuaModule.h"

#include <stdexcept>

#include "base/Text.h"
#include "platform/lua/CollectorPause.h"
#include "platform/lua/Function.h"
#include "platform/lua/ScriptCallback.h"
#include "resources/ResMgr.h"
#include "script/CustomLuaExtension.h"
#include "script/ModuleNames.h"
#include "script/XLuaEvent.h"
#include "util/Util.h"

namespace KSFramework {
namespace {

// The world's module, apart from its settings: those are set before it is made.
struct Module {
    std::unique_ptr<LuaModule> instance;
};

}  // namespace

LuaModule::LuaModule() : _luaEnv(createEnvironment()) {
    // Util's diagnostics and the advertising-identifier answer reach the
    // scripts through the script host.
    Util::state().ScriptEnvironment = [] { return Instance().luaEnv(); };
    // The answer comes in a later frame, outside any script call: a failing
    // handler ends there.
    Util::state().AdIdReceived = [](const std::string& advertisingId) {
        lua::callGuarded("The script event SetAdVertisingID", [&] {
            XLuaEvent::CallEvent("SetAdVertisingID", {lua::Value(advertisingId)});
        });
    };
}

LuaModule& LuaModule::Instance() {
    std::unique_ptr<LuaModule>& instance = base::World::current().get<Module>().instance;
    if (!instance) instance.reset(new LuaModule());
    return *instance;
}

std::unique_ptr<lua::Env> LuaModule::createEnvironment() {
    auto env = std::make_unique<lua::Env>();
    env->addLoader(&LuaModule::CustomLoader);
    FoldModuleNameCase(*env);
    {
        // What the registrations make stays for the environment's life.
        const lua::CollectorPause pause(*env);
        CustomLuaExtension::RegisterAll(*env);
        if (const auto registrations = state().ScriptClasses) registrations(*env);
    }
    return env;
}

lua::Env& LuaModule::env() {
    if (!_luaEnv) throw std::logic_error("LuaModule has no Lua environment: it was closed, or the last ReCreate failed");
    return *_luaEnv;
}

void LuaModule::closeEnvironment() noexcept {
    if (_luaEnv) _luaEnv->dispose();
    _luaEnv.reset();
}

std::optional<base::Bytes> LuaModule::CustomLoader(const std::string& fileName) {
    std::optional<base::Bytes> source = ResMgr::GetLuaFile(base::lowerCase(fileName + ".lua"));
    if (source && source->empty()) return std::nullopt;
    return source;
}

lua::Value LuaModule::Import(const std::string& fileName) { return env().import(fileName); }

lua::Value LuaModule::CallScript(const std::string& path) { return env().require(path); }

lua::Table LuaModule::CreateByNew(const std::string& luaPath, const lua::Value& target) {
    const lua::Value module = Import(luaPath);
    if (module.type() != lua::Value::Type::Table)
        throw std::runtime_error("CreateByNew(\"" + luaPath + "\"): the module's value is of type " +
                                 module.typeName() + ", not a table with \"New\"");
    const lua::Value create = module.asTable().get("New");
    if (create.type() != lua::Value::Type::Function)
        throw std::runtime_error("CreateByNew(\"" + luaPath + "\"): the module's \"New\" is of type " +
                                 create.typeName() + ", not a function");
    const lua::Results results = create.asFunction().call({target});
    if (results.empty() || results.front().type() != lua::Value::Type::Table) return lua::Table();
    return results.front().asTable();
}

void LuaModule::ReCreate() {
    // The old generation's handles go while their environment still lives.
    base::World::current().endGeneration();
    LuaModule& module = Instance();
    module.closeEnvironment();
    module._luaEnv = createEnvironment();
}

void LuaModule::Close() {
    base::World& world = base::World::current();
    world.endGeneration();
    if (Module* module = world.find<Module>(); module && module->instance) module->instance->closeEnvironment();
}

void LuaModule::ClearAllCache() {
    if (_luaEnv) _luaEnv->clearImports();
}

}  // namespace KSFramework
