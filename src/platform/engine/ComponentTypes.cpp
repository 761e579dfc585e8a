// ComponentTypes — the name table.
#include "platform/engine/ComponentTypes.h"

#include <map>
#include <stdexcept>

namespace engine {
namespace {

// Maps each type name to a type_index and a factory function in one shared table. add fills the
// table, and contains and create look names up in it; nothing here locks.
struct Entry {
    std::type_index type;
    std::shared_ptr<Component> (*factory)();
};

// Built on the first call, so it does not depend on static initialisation order. std::less<> lets
// find take a string_view without making a string.
std::map<std::string, Entry, std::less<>>& table() {
    static std::map<std::string, Entry, std::less<>> entries;
    return entries;
}

}  // namespace

void ComponentTypes::add(std::string name, std::type_index type, Factory factory) {
    if (name.empty()) throw std::invalid_argument("a component type needs a name");
    const auto found = table().find(name);
    if (found != table().end()) {
        // The entry already there stays, with its first factory.
        if (found->second.type == type) return;
        throw std::invalid_argument("the component type name \"" + name + "\" is already taken by another type");
    }
    table().emplace(std::move(name), Entry{type, factory});
}

bool ComponentTypes::contains(std::string_view name) { return table().find(name) != table().end(); }

std::shared_ptr<Component> ComponentTypes::create(std::string_view name) {
    const auto found = table().find(name);
    if (found == table().end()) throw std::invalid_argument("unknown component type \"" + std::string(name) + "\"");
    return found->second.factory();
}

}  // namespace engine
