// HostTypes — the host's classes by qualified script name ("Base.KTool",
// "Engine.Transform"), each under the module that defines it: the classes
// named under "Engine." in EngineAssembly, every other class that has a
// script name in HostAssembly, and classes of other modules as added here.
// Lookups by name (KTool::FindType) read it.  The script names themselves
// come from the binding layer, where registering a class records its name;
// the classes added and found are the client world's.  Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Base {

struct HostType {
    std::string name;      // qualified: namespace, ".", class
    std::string assembly;  // the defining module
    std::type_index type;
};

class HostTypes {
public:
    static constexpr std::string_view HostAssembly = "KSHost";
    static constexpr std::string_view EngineAssembly = "Engine";

    HostTypes() = delete;

    // A class of a module of its own.  Adding the same class under the same
    // name again does nothing; a name already taken in that module by another
    // class, or an empty name or module, throws std::invalid_argument.
    template <class T>
    static void add(std::string name, std::string_view assembly) {
        add(std::move(name), assembly, typeid(T));
    }
    static void add(std::string name, std::string_view assembly, std::type_index type);

    // The class of that name in that module, or null.  Entries stay put for
    // the life of the client world.
    static const HostType* find(std::string_view name, std::string_view assembly);
    // The host's module, the engine's, then every module added here, in the
    // order they first appeared.
    static std::vector<std::string> assemblies();
};

}  // namespace Base
