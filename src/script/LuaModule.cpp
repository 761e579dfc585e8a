// LuaModule — the environment's life, the script loader and the import cache.
#include "script/LuaModule.h"

#include <stdexcept>

#include "base/Text.h"
#include "platform/lua/CollectorPause.h"
#include "platform/lua/Function.h"
#include "resources/ResMgr.h"
#include "script/CustomLuaExtension.h"
#include "script/XLuaEvent.h"
#include "util/Util.h"

namespace KSFramework {
LuaModule::LuaModule() : _luaEnv(createEnvironment()) {
    // Util's diagnostics and the advertising-identifier answer reach the
    // scripts through the script host.
    Util::state().ScriptEnvironment = [] { return Instance().luaEnv(); };
    Util::state().AdIdReceived = [](const std::string& advertisingId) {
        XLuaEvent::CallEvent("SetAdVertisingID", {lua::Value(advertisingId)});
    };
}

LuaModule& LuaModule::Instance() {
    if (!instance_) instance_.reset(new LuaModule());
    return *instance_;
}

void LuaModule::ResetForTests() {
    if (instance_ && instance_->_luaEnv) instance_->_luaEnv->dispose();
    instance_.reset();
}

std::unique_ptr<lua::Env> LuaModule::createEnvironment() {
    auto env = std::make_unique<lua::Env>();
    env->addLoader(&LuaModule::CustomLoader);
    {
        // What the registrations make stays for the environment's life.
        const lua::CollectorPause pause(*env);
        CustomLuaExtension::RegisterAll(*env);
        if (ScriptClasses) ScriptClasses(*env);
    }
    return env;
}

lua::Env& LuaModule::env() {
    if (!_luaEnv) throw std::logic_error("LuaModule has no Lua environment: the last ReCreate failed");
    return *_luaEnv;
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
    LuaModule& module = Instance();
    if (module._luaEnv) module._luaEnv->dispose();
    module._luaEnv.reset();
    module._luaEnv = createEnvironment();
}

void LuaModule::ClearAllCache() {
    if (_luaEnv) _luaEnv->clearImports();
}

}  // namespace KSFramework
