// ComponentCodecs — the serialisation hooks of component types, so that a
// template can carry components: for a type registered with ComponentTypes,
// a write hook that puts its settings into a ComponentWriter and a read hook
// that takes them back from a ComponentReader onto a new component of the
// type.  A template can hold only components whose type has hooks.  Hooks
// are registered explicitly before templates are written or loaded
// (registerStandardComponentCodecs does the engine's own).  Like the types,
// they are process-wide and never change once registered, so any thread may
// register and find them and what find returns stays valid.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/ComponentReader.h"
#include "platform/engine/ComponentWriter.h"

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

namespace engine {

class ComponentCodecs {
public:
    struct Codec {
        std::string typeName;
        std::function<void(const Component&, ComponentWriter&)> write;
        std::function<void(Component&, ComponentReader&)> read;
    };

    // Hooks for T under its ComponentTypes name.  Throws
    // std::invalid_argument when ComponentTypes does not make a T under that
    // name, or when T has other hooks or another name already.  Registering
    // the same hooks again does nothing.
    template <class T>
    static void add(std::string typeName, void (*write)(const T&, ComponentWriter&), void (*read)(T&, ComponentReader&));

    // The hooks for the component's own class, or null.
    static const Codec* find(const Component& component);
    // The hooks registered under the name, or null.
    static const Codec* find(std::string_view typeName);

private:
    using Hook = void (*)();
    // `write` and `read` are the functions behind the codec, to tell the same
    // registration from another.
    static void add(std::type_index type, Codec codec, Hook write, Hook read);
};

template <class T>
void ComponentCodecs::add(std::string typeName, void (*write)(const T&, ComponentWriter&),
                          void (*read)(T&, ComponentReader&)) {
    static_assert(std::is_base_of_v<Component, T>);
    add(typeid(T),
        Codec{std::move(typeName),
              [write](const Component& component, ComponentWriter& out) {
                  write(static_cast<const T&>(component), out);
              },
              [read](Component& component, ComponentReader& in) { read(static_cast<T&>(component), in); }},
        reinterpret_cast<Hook>(write), reinterpret_cast<Hook>(read));
}

}  // namespace engine
