// Class — registering a host class with an environment, member by member:
//
//   lua::Class<Main>(env, "KSFramework.Main")
//       .staticMethod("Restarted", &Main::Restarted)
//       .method("GetData", &Main::GetData)
//       .staticField("EditorEnableHotUpdate", &Main::State::EditorEnableHotUpdate);
//
// Scripts use statics on the class table (KSFramework.Main.Restarted()),
// instance members with the method-call syntax (main:GetData(k)), fields and
// properties as obj.LuaPath, constructors as a call of the class table
// (KSFramework.ByteBuffer()).  A static field is the C++ variable itself: a
// script's assignment is what host code reads next.  The qualified name is
// the class's one script name: registering records it (ScriptNames), and
// messages and lookups by name use it.
//
// Registering a name again makes an overload set, chosen per call by the
// number and kinds of the arguments (an error lists the candidates when none
// fits).  Methods and accessors are member function pointers, or plain
// functions (captureless lambdas too) whose first parameter is the object.
// Registration is per environment: the host runs its registrations for each
// new environment.  A registration mistake (a name registered as two kinds of
// member, a second base) throws std::logic_error.
#pragma once

#include <lua.hpp>

#include <string_view>
#include <type_traits>

#include "platform/lua/Accessors.h"
#include "platform/lua/Binding.h"
#include "platform/lua/Callback.h"
#include "platform/lua/ClassInfo.h"
#include "platform/lua/ClassOf.h"
#include "platform/lua/Container.h"
#include "platform/lua/Env.h"
#include "platform/lua/Owned.h"
#include "platform/lua/Stack.h"
#include "platform/lua/StackGuard.h"

namespace lua {

template <class T>
class Class {
public:
    Class(Env& env, std::string_view qualifiedName)
        : L_(env.state()), cls_(&detail::classToRegister<T>(L_, qualifiedName)) {
        StackGuard guard(L_);
        detail::publish(L_, *cls_, qualifiedName);
    }

    template <class F>
    Class& method(std::string_view name, F function) {
        auto plain = detail::plainCallable(function);
        static_assert(std::is_base_of_v<typename detail::SelfOf<decltype(plain)>::type, T>,
                      "a method must take this class (or a base) as its object");
        StackGuard guard(L_);
        detail::defineFunction<detail::FunctionKind::Method, T>(L_, *cls_, name, plain);
        return *this;
    }

    template <class F>
    Class& staticMethod(std::string_view name, F function) {
        StackGuard guard(L_);
        detail::defineFunction<detail::FunctionKind::Static, void>(L_, *cls_, name, detail::plainCallable(function));
        return *this;
    }

    // A metamethod of the class's objects, for the arithmetic, comparison,
    // concatenation and text events ("__add", "__unm", "__eq", "__lt",
    // "__tostring", ...): a plain function taking the operands (either may
    // be the object; Lua hands a unary one its operand twice, the second
    // ignored).  Registering an event again makes an overload set, as for
    // methods.  The events the binding layer runs itself (__index,
    // __newindex, __gc, __call, ...) throw std::logic_error.
    template <class F>
    Class& metamethod(std::string_view event, F function) {
        detail::checkOperatorEvent(event);
        StackGuard guard(L_);
        detail::defineFunction<detail::FunctionKind::Operator, void>(L_, *cls_, event, detail::plainCallable(function));
        return *this;
    }

    // A constructor taking A...; the new object belongs to its Lua handle.
    template <class... A>
    Class& constructor() {
        StackGuard guard(L_);
        detail::defineFunction<detail::FunctionKind::Constructor, void>(L_, *cls_, "", &detail::construct<T, A...>);
        return *this;
    }

    // A factory as a constructor: a plain function (or captureless lambda)
    // returning lua::Owned<T>, for objects that need more than `new T(args)`.
    template <class F>
    Class& constructor(F factory) {
        auto plain = detail::plainCallable(factory);
        static_assert(std::is_same_v<typename detail::Callable<decltype(plain)>::Result, Owned<T>>,
                      "a factory constructor returns lua::Owned of its class");
        StackGuard guard(L_);
        detail::defineFunction<detail::FunctionKind::Constructor, void>(L_, *cls_, "", plain);
        return *this;
    }

    // A data member; read-only when const.
    template <class V, class C>
        requires(!std::is_function_v<V>)
    Class& field(std::string_view name, V C::*member) {
        return addField(name, detail::FieldTarget<C, V, C>{member, nullptr});
    }

    // A data member whose every write by a script (once stored; not a
    // refused one) is followed by a call of `onWrite` on the object, for a
    // class that keeps something in step with the field.  Listed as a field.
    template <class V, class C, class H>
        requires(!std::is_function_v<V>)
    Class& field(std::string_view name, V C::*member, void (H::*onWrite)()) {
        static_assert(!std::is_const_v<V>, "a read-only field is never written");
        static_assert(std::is_base_of_v<H, T>, "the write hook of another class");
        return addField(name, detail::FieldTarget<C, V, H>{member, onWrite});
    }

    // A getter and an optional setter (nullptr: read-only).
    template <class G, class S = std::nullptr_t>
    Class& property(std::string_view name, G getter, S setter = nullptr) {
        StackGuard guard(L_);
        detail::setAccessors<T>(
            detail::addProperty(L_, *cls_, name, MemberKind::Property, detail::accessorType(getter)), getter, setter);
        return *this;
    }

    // A static variable, read and written in place; read-only when const.
    template <class V>
    Class& staticField(std::string_view name, V* variable) {
        static_assert(!Container<std::remove_cv_t<V>>,
                      "hold a container static in a std::shared_ptr, so that scripts share it rather than copy it");
        StackGuard guard(L_);
        detail::Property& property =
            detail::addProperty(L_, *cls_, name, MemberKind::StaticField, &detail::typeName<std::remove_cv_t<V>>);
        detail::storeTarget(property, variable);
        property.get = &detail::getStatic<V>;
        if constexpr (!std::is_const_v<V>) property.set = &detail::setStatic<V>;
        return *this;
    }

    // A static of the script class that is one per client world: the
    // member of the world's piece S (see base::World), read and written in
    // the world the calling script runs in.
    template <class V, class S>
        requires(!std::is_function_v<V>)
    Class& staticField(std::string_view name, V S::*member) {
        static_assert(!Container<std::remove_cv_t<V>>,
                      "hold a container static in a std::shared_ptr, so that scripts share it rather than copy it");
        StackGuard guard(L_);
        detail::Property& property =
            detail::addProperty(L_, *cls_, name, MemberKind::StaticField, &detail::typeName<std::remove_cv_t<V>>);
        detail::storeTarget(property, member);
        property.get = &detail::getWorldStatic<S, V>;
        if constexpr (!std::is_const_v<V>) property.set = &detail::setWorldStatic<S, V>;
        return *this;
    }

    template <class G, class S = std::nullptr_t>
    Class& staticProperty(std::string_view name, G getter, S setter = nullptr) {
        StackGuard guard(L_);
        detail::setAccessors<void>(
            detail::addProperty(L_, *cls_, name, MemberKind::StaticProperty, detail::accessorType(getter)), getter,
            setter);
        return *this;
    }

    // Members of B (and its statics, through the class table) are members of T.
    template <class B>
    Class& base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "not a base class");
        StackGuard guard(L_);
        detail::setBase(L_, *cls_, detail::classOf<B>(L_),
                        [](void* object) -> void* { return static_cast<B*>(static_cast<T*>(object)); });
        return *this;
    }

private:
    template <class C, class V, class H>
    Class& addField(std::string_view name, detail::FieldTarget<C, V, H> target) {
        static_assert(std::is_base_of_v<C, T>, "a field of another class");
        static_assert(!Container<std::remove_cv_t<V>>,
                      "hold a container field in a std::shared_ptr, so that scripts share it rather than copy it");
        StackGuard guard(L_);
        detail::Property& property =
            detail::addProperty(L_, *cls_, name, MemberKind::Field, &detail::typeName<std::remove_cv_t<V>>);
        detail::storeTarget(property, target);
        property.get = &detail::getField<T, C, V, H>;
        if constexpr (!std::is_const_v<V>) property.set = &detail::setField<T, C, V, H>;
        return *this;
    }

    lua_State* L_;
    detail::ClassInfo* cls_;
};

}  // namespace lua
