// ComponentTypes — the process-wide registry of component classes by name,
// so that templates and scripts can add components by type name.  Types are
// registered explicitly by whoever defines them (no static constructors),
// before they are needed; a registration is a fact about the program, the
// same for every client world, and any thread may register or look up.
#pragma once

#include "platform/engine/Component.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

namespace engine {

class ComponentTypes {
public:
    // Registers T under `name`.  Registering the same type under the same
    // name again does nothing; a name taken by another type throws
    // std::invalid_argument.
    template <class T>
    static void add(std::string name);
    static bool contains(std::string_view name);
    // A new, unattached component of the named type; an unknown name throws
    // std::invalid_argument.
    static std::shared_ptr<Component> create(std::string_view name);

private:
    using Factory = std::shared_ptr<Component> (*)();
    static void add(std::string name, std::type_index type, Factory factory);
};

template <class T>
void ComponentTypes::add(std::string name) {
    static_assert(std::is_base_of_v<Component, T> && std::is_default_constructible_v<T>,
                  "a registered component type derives from Component and has a default constructor");
    add(std::move(name), typeid(T), []() -> std::shared_ptr<Component> { return Component::make<T>(); });
}

}  // namespace engine
