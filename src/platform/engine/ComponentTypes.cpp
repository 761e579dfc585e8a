// ComponentTypes — the name table, behind one lock: every world's engine
// registers the standard types, and any world's thread may look one up.
#include "platform/engine/ComponentTypes.h"

#include <map>
#include <mutex>
#include <stdexcept>

namespace engine {
namespace {

// Maps each type name to a type_index and a factory function in one shared table. add fills the
// table, and contains and create look names up in it; nothing here locks.
struct Entry {
    std::type_index type;
    std::shared_ptr<Component> (*factory)();
};

// Entries are never changed or removed once added.
struct Table {
    std::mutex mutex;
    std::map<std::string, Entry, std::less<>> entries;
};

Table& table() {
    static Table instance;
    return instance;
}

}  // namespace

void ComponentTypes::add(std::string name, std::type_index type, Factory factory) {
    if (name.empty()) throw std::invalid_argument("a component type needs a name");
    Table& all = table();
    std::lock_guard lock(all.mutex);
    const auto found = all.entries.find(name);
    if (found != all.entries.end()) {
        if (found->second.type == type) return;
        throw std::invalid_argument("the component type name \"" + name + "\" is already taken by another type");
    }
    all.entries.emplace(std::move(name), Entry{type, factory});
}

bool ComponentTypes::contains(std::string_view name) {
    Table& all = table();
    std::lock_guard lock(all.mutex);
    return all.entries.find(name) != all.entries.end();
}

std::shared_ptr<Component> ComponentTypes::create(std::string_view name) {
    Factory factory = nullptr;
    {
        Table& all = table();
        std::lock_guard lock(all.mutex);
        const auto found = all.entries.find(name);
        if (found == all.entries.end())
            throw std::invalid_argument("unknown component type \"" + std::string(name) + "\"");
        factory = found->second.factory;
    }
    return factory();
}

}  // namespace engine
