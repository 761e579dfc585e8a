// Value — one Lua value on the host side: nil, boolean, integer, number,
// string (any bytes), a table or function handle, a host object, or any other
// Lua value (a coroutine, a foreign userdata) kept as a plain reference so it
// can go back to Lua unchanged.
//
// Integers stay integers: a Lua integer is an Integer, a Lua float a Number.
// A host object that is dead when read from Lua is nil.
#pragma once

#include <lua.hpp>

#include <concepts>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "base/Bytes.h"
#include "platform/lua/Function.h"
#include "platform/lua/Objects.h"
#include "platform/lua/Reference.h"
#include "platform/lua/Table.h"

namespace lua {

class Value {
public:
    enum class Type { Nil, Boolean, Integer, Number, String, Table, Function, Object, Other };

    Value() noexcept = default;
    Value(std::nullptr_t) noexcept {}
    Value(bool boolean) : data_(boolean) {}
    template <std::integral I>
        requires(!std::same_as<I, bool>)
    Value(I integer) : data_(static_cast<lua_Integer>(integer)) {}
    Value(double number) : data_(number) {}
    Value(std::string text) : data_(std::move(text)) {}
    Value(std::string_view text) : data_(std::string(text)) {}
    Value(const char* text) : data_(std::string(text)) {}
    Value(const base::Bytes& bytes) : data_(std::string(bytes.begin(), bytes.end())) {}
    Value(lua::Table table) : data_(std::move(table)) {}
    Value(lua::Function function) : data_(std::move(function)) {}
    // A host object: engine objects are watched, others shared (a raw pointer
    // to a plain object needs std::enable_shared_from_this).
    template <class T>
        requires std::is_class_v<T>
    Value(T* object) : Value(detail::slotOf(object, {}), &detail::pushSlotAs<std::remove_const_t<T>>) {
        static_assert(EngineObject<T> || SharedFromThis<T>,
                      "a plain host object goes into a lua::Value by std::shared_ptr, or by pointer only when it "
                      "derives from std::enable_shared_from_this");
    }
    template <class T>
        requires std::is_class_v<T>
    Value(std::shared_ptr<T> object)
        : Value(detail::slotOf(object.get(), object), &detail::pushSlotAs<std::remove_const_t<T>>) {}

    Type type() const noexcept { return static_cast<Type>(data_.index()); }
    bool isNil() const noexcept { return type() == Type::Nil; }
    // Lua's truth: everything but nil and false.
    bool truthy() const noexcept;

    // Each throws lua::Error naming both kinds when the value is of another kind.
    bool asBoolean() const;
    lua_Integer asInteger() const;  // also a float with an exact integer value
    double asNumber() const;        // integers widen
    const std::string& asString() const;
    base::Bytes asBytes() const;
    lua::Table asTable() const;
    lua::Function asFunction() const;
    // The host object as a T*: null when this is no live T.  Engine objects
    // answer for any of their classes; other objects for their exact type.
    template <class T>
    T* asObject() const;

    // "nil", "boolean", "integer", "number", "string", "table", "function",
    // "object", "other".
    const char* typeName() const noexcept;

    void push(lua_State* L) const;
    static Value fromStack(lua_State* L, int index);

    friend bool operator==(const Value& a, const Value& b);

private:
    struct HostObject {
        detail::ObjectSlot slot;
        void (*push)(lua_State*, const detail::ObjectSlot&);
    };

    Value(detail::ObjectSlot slot, void (*push)(lua_State*, const detail::ObjectSlot&)) {
        if (slot.pointer) data_ = HostObject{std::move(slot), push};
    }

    std::variant<std::monostate, bool, lua_Integer, double, std::string, lua::Table, lua::Function, HostObject,
                 Reference>
        data_;
};

using Results = std::vector<Value>;

template <class T>
T* Value::asObject() const {
    const auto* object = std::get_if<HostObject>(&data_);
    if (!object) return nullptr;
    void* pointer = object->slot.live();
    if (!pointer) return nullptr;
    if (*object->slot.type == typeid(T)) return static_cast<T*>(pointer);
    if constexpr (EngineObject<T>) return dynamic_cast<T*>(object->slot.engineObject);
    return nullptr;
}

}  // namespace lua
