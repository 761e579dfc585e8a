// FUIUtils — extensions, fonts, the log console.
#include "ui/FUIUtils.h"

#include <mutex>
#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/lua/Function.h"
#include "platform/lua/Value.h"
#include "platform/ui/Component.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ObjectFactory.h"
#include "script/LuaModule.h"

namespace KSFramework {
namespace {

// The newest line first; the oldest goes past the world's limit.
void record(FUIUtils::State& console, const std::string& line) {
    std::lock_guard lock(console.consoleMutex);
    auto& lines = console.linkList;
    if (!lines) lines = std::make_shared<std::vector<std::string>>();
    lines->insert(lines->begin(), line);
    if (lines->size() > static_cast<std::size_t>(console.logMaxCount)) lines->pop_back();
}

// The toolkit kind of a class table scripts pass as a base type.
std::string kindOfClass(const lua::Table& baseType) {
    // Pairs the global names of script classes with toolkit kinds. A class without a row here is
    // rejected as a base type.
    static constexpr std::pair<const char*, const char*> classes[] = {
        {"UI.Component", ""},         {"UI.Button", "button"}, {"UI.Label", "label"},
        {"UI.ProgressBar", "progress"}, {"UI.Slider", "slider"}, {"UI.ComboBox", "combo"}};
    // Classes are matched by table identity against the current globals, so a table derived from
    // UI.Button is not taken for UI.Button itself.
    const lua::Table globals = LuaModule::Instance().luaEnv()->globals();
    for (const auto& [name, kind] : classes) {
        const lua::Value cls = globals.get(name);
        if (cls.type() == lua::Value::Type::Table && cls.asTable().sameValue(baseType)) return kind;
    }
    throw std::invalid_argument("SetExtension: the base type is no toolkit component class");
}

}  // namespace

void FUIUtils::SetExtension(const std::string& url, const lua::Table& baseType, const lua::Table& table) {
    if (!baseType.valid()) throw std::invalid_argument("SetExtension(\"" + url + "\"): no base type");
    // Resolving the kind now makes a wrong base type fail at registration and not later, when an
    // item is first created.
    const std::string kind = kindOfClass(baseType);
    // The lambda holds its own copy of the table handle, since it runs long after this call
    // returns. "Extend" is looked up at each creation, so a function set on the table after
    // registration is still found.
    ui::ObjectFactory::setPackageItemExtension(url, [url, kind, table] {
        std::shared_ptr<ui::Component> component = ui::ObjectFactory::newComponentOfKind(kind);
        const lua::Value extend = table.get("Extend");
        if (extend.type() != lua::Value::Type::Function)
            throw std::runtime_error("the extension of \"" + url + "\" has no function Extend");
        // Extend receives the new component and its URL. A table as first result becomes the
        // component's Lua peer; with any other result the component is returned without one.
        const lua::Results results = extend.asFunction().call({lua::Value(component.get()), lua::Value(url)});
        if (!results.empty() && results.front().type() == lua::Value::Type::Table)
            component->SetLuaPeer(results.front().asTable());
        return component;
    });
}

// The old registration is removed first, then the new font is registered under the old name, so
// text that still asks for oldname is drawn with newname.
void FUIUtils::ReplaceFont(const std::string& oldname, const std::string& newname) {
    ui::Fonts::unregisterFont(oldname);
    ui::Fonts::registerFont(ui::Fonts::dynamicFont(newname), oldname);
}

FUIUtils::State::~State() {
    // Unsubscribing waits for a line being recorded on another thread.
    for (const std::size_t token : subscriptions) base::Console::unsubscribe(token);
}

void FUIUtils::StartLogConsole() {
    base::World& world = base::World::current();
    State& console = world.get<State>();
    // A line may come on a thread that runs no world (a worker's): the
    // listener holds this world's console, which unsubscribes it when it
    // ends.  Lines of another client's thread are that client's.
    console.subscriptions.push_back(base::Console::subscribe([&world, &console](const base::ConsoleMessage& message) {
        const base::World* writer = base::World::currentOrNull();
        if (!writer || writer == &world) record(console, message.text);
    }));
}

void FUIUtils::HandleLog(const std::string& logString, const std::string&, base::Severity) { record(state(), logString); }

std::vector<std::string> FUIUtils::GetConsole() {
    State& console = state();
    std::lock_guard lock(console.consoleMutex);
    return console.linkList ? *console.linkList : std::vector<std::string>();
}

void FUIUtils::QuitGame() { engine::Engine::current().requestQuit(); }

}  // namespace KSFramework
