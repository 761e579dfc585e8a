// ComponentCodecs — the table of hooks, by class and by type name, behind one
// lock.  Entries are never changed or removed once added.
#include "platform/engine/ComponentCodecs.h"

#include "platform/engine/ComponentTypes.h"

#include <map>
#include <mutex>
#include <stdexcept>
#include <typeinfo>

namespace engine {
namespace {

// Maps each component class to its serialisation hooks, so that they can be found from a live
// component or from a type name. add() first proves that name and class belong together, then
// stores the entry; both find() overloads return pointers into the table. Map nodes do not move on
// insertion, so these pointers outlast the lock.
struct Entry {
    ComponentCodecs::Codec codec;
    void (*write)();
    void (*read)();
};

struct Table {
    std::mutex mutex;
    std::map<std::type_index, Entry> byType;
};

// Built on first use, so registration during static initialisation works whatever the order of
// source files.
Table& table() {
    static Table instance;
    return instance;
}

}  // namespace

void ComponentCodecs::add(std::type_index type, Codec codec, Hook write, Hook read) {
    if (!ComponentTypes::contains(codec.typeName))
        throw std::invalid_argument("register the component type \"" + codec.typeName +
                                    "\" with ComponentTypes before its serialisation hooks");
    // A throwaway instance reveals which class the name creates. This happens before the lock is
    // taken, so no component constructor runs under it.
    const auto made = ComponentTypes::create(codec.typeName);
    if (std::type_index(typeid(*made)) != type)
        throw std::invalid_argument("the component type name \"" + codec.typeName +
                                    "\" belongs to another class than these serialisation hooks");
    Table& all = table();
    std::lock_guard lock(all.mutex);
    const auto found = all.byType.find(type);
    if (found == all.byType.end()) {
        all.byType.emplace(type, Entry{std::move(codec), write, read});
        return;
    }
    const Entry& known = found->second;
    // Repeating the same registration is harmless; a different name or hook for a known class
    // throws.
    if (known.codec.typeName != codec.typeName || known.write != write || known.read != read)
        throw std::invalid_argument("the class of the component type \"" + codec.typeName +
                                    "\" has other serialisation hooks already, under \"" + known.codec.typeName + "\"");
}

const ComponentCodecs::Codec* ComponentCodecs::find(const Component& component) {
    Table& all = table();
    std::lock_guard lock(all.mutex);
    // Looks up the dynamic class exactly: a class derived from a registered one is not found.
    const auto found = all.byType.find(typeid(component));
    return found == all.byType.end() ? nullptr : &found->second.codec;
}

const ComponentCodecs::Codec* ComponentCodecs::find(std::string_view typeName) {
    Table& all = table();
    std::lock_guard lock(all.mutex);
    // The map is keyed by class, so a name needs a scan.
    for (const auto& [type, entry] : all.byType)
        if (entry.codec.typeName == typeName) return &entry.codec;
    return nullptr;
}

}  // namespace engine
