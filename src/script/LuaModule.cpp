// LuaModule — the environment's life, the script loader and the import cache.
#include "script/LuaModule.h"

#include <lua.hpp>

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "base/Text.h"
#include "platform/lua/CollectorPause.h"
#include "platform/lua/Function.h"
#include "platform/lua/ScriptCallback.h"
#include "resources/ResMgr.h"
#include "script/CustomLuaExtension.h"
#include "script/ModuleNames.h"
#include "script/StockPrint.h"
#include "script/XLuaEvent.h"
#include "util/Util.h"

namespace KSFramework {
namespace {

// The world's module, apart from its settings: those are set before it is made.
struct Module {
    std::unique_ptr<LuaModule> instance;
};

std::string_view textOf(const base::Bytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A script file's text as stock Lua's file loading reads it: past a UTF-8
// byte-order mark, and without a first line starting with '#' (a "#!"
// line), whose newline stays so that the lines after it keep their numbers.
// A precompiled chunk there is refused: scripts load from source text only.
void skipFileHeader(base::Bytes& source, const std::string& path) {
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    const std::string_view text = textOf(source);
    std::size_t skipped = text.starts_with(byteOrderMark) ? byteOrderMark.size() : 0;
    std::size_t code = skipped;
    if (text.substr(skipped).starts_with('#')) {
        skipped = std::min(text.find('\n', skipped), text.size());
        code = std::min(skipped + 1, text.size());
    }
    if (text.substr(code).starts_with(LUA_SIGNATURE))
        throw std::runtime_error("the script " + path +
                                 " is a precompiled chunk; this host loads scripts from source text only");
    source.erase(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(skipped));
}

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
        StockPrint::Register(*env);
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
    const std::string path = base::lowerCase(fileName + ".lua");
    std::optional<base::Bytes> source = ResMgr::GetLuaFile(path);
    if (!source || source->empty()) return std::nullopt;
    skipFileHeader(*source, path);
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
