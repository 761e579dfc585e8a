// HostTypes — the registry of host class names.
#include "script/HostTypes.h"

#include "base/World.h"
#include "platform/lua/ScriptNames.h"

#include <algorithm>
#include <deque>
#include <stdexcept>

namespace Base {
namespace {

// A deque, so that the pointers find() hands out stay valid as entries grow.
struct Registry {
    std::deque<HostType> types;
};

// Looked up in the current world on each call, so a class added while one client world is current
// is not seen from another.
std::deque<HostType>& registry() { return base::World::current().get<Registry>().types; }

// The dot is part of the prefix: "Engine.Transform" belongs to EngineAssembly, while a name such
// as "EngineTools.Menu" falls to HostAssembly.
std::string_view moduleOf(std::string_view scriptName) {
    return scriptName.starts_with("Engine.") ? HostTypes::EngineAssembly : HostTypes::HostAssembly;
}

// Scans the entries made so far and compares both fields, so one name may stand in two modules as
// two entries. Unlike find(), it ignores the script names and never grows the registry.
const HostType* added(std::string_view name, std::string_view assembly) {
    for (const HostType& entry : registry())
        if (entry.name == name && entry.assembly == assembly) return &entry;
    return nullptr;
}

}  // namespace

void HostTypes::add(std::string name, std::string_view assembly, std::type_index type) {
    if (name.empty() || assembly.empty())
        throw std::invalid_argument("a host type needs a name and a module, got \"" + name + "\" in \"" +
                                    std::string(assembly) + "\"");
    // Asks find() rather than added(), so a name that the script binding already holds in this
    // module is entered first and then counts as taken, unless the class is the same.
    if (const HostType* existing = find(name, assembly)) {
        if (existing->type == type) return;
        throw std::invalid_argument("host type name \"" + name + "\" is already taken in module \"" +
                                    std::string(assembly) + "\"");
    }
    registry().push_back({std::move(name), std::string(assembly), type});
}

const HostType* HostTypes::find(std::string_view name, std::string_view assembly) {
    if (const HostType* entry = added(name, assembly)) return entry;
    const lua::ScriptName* scripted = lua::ScriptNames::find(name);
    // A script name answers only for its own module: "Engine.Transform" asked for in HostAssembly
    // gives null, and nothing is stored.
    if (!scripted || moduleOf(name) != assembly) return nullptr;
    // Kept from now on, so that the entry stays put as script names change.
    registry().push_back({std::string(name), std::string(assembly), scripted->type});
    return &registry().back();
}

std::vector<std::string> HostTypes::assemblies() {
    std::vector<std::string> modules{std::string(HostAssembly), std::string(EngineAssembly)};
    // Entries that find() made from script names bring no new module, since moduleOf() yields just
    // the two already listed.
    for (const HostType& entry : registry())
        if (std::find(modules.begin(), modules.end(), entry.assembly) == modules.end())
            modules.push_back(entry.assembly);
    return modules;
}

}  // namespace Base
