// Binding — the glue generated for one host function: taking its arguments
// from the Lua stack, calling it, pushing its results, scoring the arguments
// for overload resolution and naming its parameters and result.
//
// Parameters: any type Stack knows, taken in order from the first declared
// parameter (after self for methods, after the class table for
// constructors).  A host object parameter by reference or by value must be a
// live object; a pointer may be nil (or dead) and arrives as nullptr.  A
// trailing std::vector<lua::Value> takes all remaining arguments.  A static
// function may take a lua::Caller before them (Caller.h).
// Results: void is none, lua::Results (and std::optional of it, nil when empty)
// are several values, lua::Owned<T> is a new object that its handle owns, a host object returned by reference is pushed as itself
// when it can be shared (an engine object, or a plain object deriving from
// std::enable_shared_from_this) and as a copy otherwise (a value type such as
// a vector), anything else as Stack pushes it.
//
// The call path holds no heap allocation of its own: the arguments live in a
// tuple on the C stack and the host function is called through the typed
// pointer kept in the thunk.
#pragma once

#include <lua.hpp>

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/lua/Caller.h"
#include "platform/lua/ClassInfo.h"
#include "platform/lua/Error.h"
#include "platform/lua/Guard.h"
#include "platform/lua/Overloads.h"
#include "platform/lua/Owned.h"
#include "platform/lua/Stack.h"

namespace lua::detail {

template <class... A>
struct TypeList {};

template <class List>
struct Front;
template <class H, class... T>
struct Front<TypeList<H, T...>> {
    using type = H;
    using rest = TypeList<T...>;
};

// Result and parameters of a plain function or member function pointer.
template <class F>
struct Callable;
template <class R, class... A>
struct Callable<R (*)(A...)> {
    using Result = R;
    using Class = void;
    using Params = TypeList<A...>;
};
template <class R, class... A>
struct Callable<R (*)(A...) noexcept> : Callable<R (*)(A...)> {};
template <class R, class C, class... A>
struct Callable<R (C::*)(A...)> {
    using Result = R;
    using Class = C;
    using Params = TypeList<A...>;
};
template <class R, class C, class... A>
struct Callable<R (C::*)(A...) const> : Callable<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct Callable<R (C::*)(A...) noexcept> : Callable<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct Callable<R (C::*)(A...) const noexcept> : Callable<R (C::*)(A...)> {};

// Captureless lambdas become plain function pointers.
template <class F>
auto plainCallable(F function) {
    if constexpr (std::is_class_v<F>)
        return +function;
    else
        return function;
}

// The object type a method's self is: the class of a member function, or the
// pointee of a plain function's first parameter ("extension" methods).
template <class F, bool = std::is_member_function_pointer_v<F>>
struct SelfOf {
    using type = typename Callable<F>::Class;
    using Params = typename Callable<F>::Params;
};
template <class F>
struct SelfOf<F, false> {
    using First = typename Front<typename Callable<F>::Params>::type;
    using type = std::remove_cv_t<std::remove_pointer_t<std::remove_reference_t<First>>>;
    using Params = typename Front<typename Callable<F>::Params>::rest;
};

// Calls a method or accessor on `self`, however it takes it.
template <class F, class Self, class... Args>
decltype(auto) invokeOn(F function, Self& self, Args&&... args) {
    if constexpr (std::is_member_function_pointer_v<F>) {
        return (self.*function)(std::forward<Args>(args)...);
    } else {
        using First = typename Front<typename Callable<F>::Params>::type;
        if constexpr (std::is_pointer_v<First>)
            return function(&self, std::forward<Args>(args)...);
        else
            return function(self, std::forward<Args>(args)...);
    }
}

// The live object a method is called on (stack index 1).
template <class C>
C& selfArgument(lua_State* L, const char* function) {
    return *Stack<C*>::getLive(L, 1, Site{function, Site::kSelf});
}

// How one parameter is taken.  A routine handle is taken by value, nil
// being the empty one (Stack<engine::RoutineHandle>).
enum class ParamKind { Plain, Object, Variadic };

template <class A, bool Last>
constexpr ParamKind paramKind() {
    using D = std::remove_cvref_t<A>;
    if constexpr (Last && std::is_same_v<D, std::vector<Value>>)
        return ParamKind::Variadic;
    else if constexpr (HostClass<D> && !Container<D> && !std::is_same_v<D, engine::RoutineHandle>)
        return ParamKind::Object;
    else if constexpr (Container<D> && std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>)
        return ParamKind::Object;
    else
        return ParamKind::Plain;
}

template <class A, bool Last, ParamKind = paramKind<A, Last>()>
struct Param;

template <class A, bool Last>
struct Param<A, Last, ParamKind::Plain> {
    using Held = std::remove_cvref_t<A>;
    static_assert(!std::is_lvalue_reference_v<A> || std::is_const_v<std::remove_reference_t<A>>,
                  "a non-const reference parameter is only possible for a host object or container");
    static Held get(lua_State* L, int index, const Site& site) { return Stack<Held>::get(L, index, site); }
    static int score(lua_State* L, int index) noexcept { return Stack<Held>::score(L, index); }
    static std::string name(lua_State* L) { return Stack<Held>::name(L); }
    static A pass(Held& held) {
        if constexpr (std::is_reference_v<A>)
            return held;
        else
            return std::move(held);
    }
};

// A host object by reference or by value: the live object, not a copy, until the call.
template <class A, bool Last>
struct Param<A, Last, ParamKind::Object> {
    using Object = std::remove_cvref_t<A>;
    using Held = Object*;
    static Held get(lua_State* L, int index, const Site& site) { return Stack<Object*>::getLive(L, index, site); }
    static int score(lua_State* L, int index) noexcept { return Stack<Object*>::scoreLive(L, index); }
    static std::string name(lua_State* L) { return Stack<Object*>::name(L); }
    static A pass(Held& held) { return *held; }
};

template <class A, bool Last>
struct Param<A, Last, ParamKind::Variadic> {
    using Held = std::vector<Value>;
    static Held get(lua_State* L, int index, const Site&) {
        Held values;
        for (; index <= lua_gettop(L); ++index) values.push_back(Value::fromStack(L, index));
        return values;
    }
    static int score(lua_State*, int) noexcept { return 1; }
    static std::string name(lua_State*) { return "..."; }
    static A pass(Held& held) {
        if constexpr (std::is_reference_v<A>)
            return held;
        else
            return std::move(held);
    }
};

template <class T>
struct IsOwned : std::false_type {};
template <class T>
struct IsOwned<Owned<T>> : std::true_type {};

// The constructor scripts call: the new object is owned by its Lua handle.
template <class T, class... A>
Owned<T> construct(A... args) {
    return {std::make_shared<T>(std::forward<A>(args)...)};
}

// Pushes the result of a host function declared to return R; the count pushed.
template <class R, class V>
int pushResult(lua_State* L, V&& value) {
    using D = std::remove_cvref_t<R>;
    if constexpr (std::is_same_v<D, Results>) {
        if (!lua_checkstack(L, static_cast<int>(value.size())))
            throw Error("too many results: " + std::to_string(value.size()));
        for (const Value& result : value) result.push(L);
        return static_cast<int>(value.size());
    } else if constexpr (std::is_same_v<D, std::optional<Results>>) {
        if (!value) {
            lua_pushnil(L);
            return 1;
        }
        return pushResult<Results>(L, *value);
    } else if constexpr (IsOwned<D>::value) {
        using T = typename decltype(value.object)::element_type;
        if constexpr (EngineObject<T>)
            pushEngineObject(L, value.object.get(), value.object);
        else
            pushSharedObject(L, std::move(value.object));
        return 1;
    } else if constexpr (std::is_lvalue_reference_v<R> && HostClass<D> && (EngineObject<D> || SharedFromThis<D>)) {
        Stack<D*>::push(L, &value);
        return 1;
    } else {
        Stack<D>::push(L, std::forward<V>(value));
        return 1;
    }
}

template <class R, class... A, class Fn, std::size_t... I>
int callIndexed(lua_State* L, [[maybe_unused]] int first, [[maybe_unused]] const char* name, Fn& function,
                std::index_sequence<I...>) {
    constexpr std::size_t count = sizeof...(A);
    // Braced initialisation takes the arguments in order, so the first bad one is reported.
    [[maybe_unused]] std::tuple<typename Param<A, I + 1 == count>::Held...> held{
        Param<A, I + 1 == count>::get(L, first + static_cast<int>(I), Site{name, static_cast<int>(I) + 1})...};
    if constexpr (std::is_void_v<R>) {
        function(Param<A, I + 1 == count>::pass(std::get<I>(held))...);
        return 0;
    } else {
        return pushResult<R>(L, function(Param<A, I + 1 == count>::pass(std::get<I>(held))...));
    }
}

template <class R, class Fn, class... A>
int callWith(lua_State* L, int first, const char* name, Fn&& function, TypeList<A...>) {
    return callIndexed<R, A...>(L, first, name, function, std::index_sequence_for<A...>{});
}

inline bool addScore(int& total, int score) noexcept {
    total += score;
    return score > 0;
}

// `extra`: arguments past the parameters are ignored (Lua hands unary
// metamethods their operand twice).
template <bool Extra, class... A, std::size_t... I>
int scoreIndexed(lua_State* L, int first, std::index_sequence<I...>) noexcept {
    constexpr int count = static_cast<int>(sizeof...(A));
    constexpr bool variadic = ((I + 1 == sizeof...(A) && paramKind<A, true>() == ParamKind::Variadic) || ...);
    const int given = lua_gettop(L) - first + 1;
    if (variadic ? given < count - 1 : Extra ? given < count : given != count) return -1;
    int total = 0;
    const bool fits = (addScore(total, Param<A, I + 1 == sizeof...(A)>::score(L, first + static_cast<int>(I))) && ...);
    return fits ? total : -1;
}

template <bool Extra = false, class... A>
int scoreArguments(lua_State* L, int first, TypeList<A...>) noexcept {
    return scoreIndexed<Extra, A...>(L, first, std::index_sequence_for<A...>{});
}

template <class... A, std::size_t... I>
std::vector<std::string> namesIndexed([[maybe_unused]] lua_State* L, std::index_sequence<I...>) {
    return {Param<A, I + 1 == sizeof...(A)>::name(L)...};
}

template <class... A>
std::vector<std::string> parameterNames(lua_State* L, TypeList<A...>) {
    return namesIndexed<A...>(L, std::index_sequence_for<A...>{});
}

// The script-facing name of a value of type V ("integer", "KSFramework.Main").
template <class V>
std::string typeName(lua_State* L) {
    return Stack<V>::name(L);
}

// What a host function declared to return R gives scripts, as pushResult
// pushes it: "" for nothing, "..." for several values.
template <class R>
std::string resultName(lua_State* L) {
    using D = std::remove_cvref_t<R>;
    if constexpr (std::is_void_v<D>)
        return "";
    else if constexpr (std::is_same_v<D, Results> || std::is_same_v<D, std::optional<Results>>)
        return "...";
    else if constexpr (IsOwned<D>::value)
        return Stack<typename decltype(D::object)::element_type*>::name(L);
    else
        return Stack<D>::name(L);
}

// `Owner` is the class a method is registered on (void for statics and
// constructors): self is taken as an Owner, whatever base the host function
// itself names, so a base's method registered on a derived class needs no
// declared base.
template <class List>
struct CallerFirst {
    static constexpr bool value = false;
};
template <class... A>
struct CallerFirst<TypeList<Caller, A...>> {
    static constexpr bool value = true;
    using Params = TypeList<A...>;
};

template <class F, FunctionKind Kind, class Owner>
struct Binding {
    using Traits = Callable<F>;
    using Result = typename Traits::Result;
    static constexpr bool method = Kind == FunctionKind::Method;
    // A static function that takes a lua::Caller first is given it.
    static constexpr bool caller = Kind == FunctionKind::Static && CallerFirst<typename Traits::Params>::value;
    using Params =
        typename std::conditional_t<method, SelfOf<F>,
                                    std::conditional_t<caller, CallerFirst<typename Traits::Params>, Traits>>::Params;
    static constexpr int first = Kind == FunctionKind::Static || Kind == FunctionKind::Operator ? 1 : 2;
    using Typed = TypedThunk<F>;

    static int invoke(lua_State* L, const Thunk& header) {
        const Typed& thunk = static_cast<const Typed&>(header);
        return guarded(L, [&] { return call(L, thunk); });
    }

    static int call(lua_State* L, const Typed& thunk) {
        if constexpr (method) {
            Owner& self = selfArgument<Owner>(L, thunk.name);
            return callWith<Result>(
                L, first, thunk.name,
                [&](auto&&... args) -> decltype(auto) {
                    return invokeOn(thunk.function, self, std::forward<decltype(args)>(args)...);
                },
                Params{});
        } else if constexpr (caller) {
            return callWith<Result>(
                L, first, thunk.name,
                [&](auto&&... args) -> decltype(auto) {
                    return thunk.function(Caller(L), std::forward<decltype(args)>(args)...);
                },
                Params{});
        } else {
            return callWith<Result>(
                L, first, thunk.name,
                [&](auto&&... args) -> decltype(auto) { return thunk.function(std::forward<decltype(args)>(args)...); },
                Params{});
        }
    }

    static int score(lua_State* L, const Thunk&) noexcept {
        return scoreArguments<Kind == FunctionKind::Operator>(L, first, Params{});
    }
    static std::vector<std::string> parameters(lua_State* L) { return parameterNames(L, Params{}); }
};

// Registers `function` as `name` of `cls` (a method of Owner, a static, or a constructor).
template <FunctionKind Kind, class Owner, class F>
void defineFunction(lua_State* L, ClassInfo& cls, std::string_view name, F function) {
    using B = Binding<F, Kind, Owner>;
    // The qualified name, written straight into the thunk: memberName(cls,
    // name), or the class's own name for a constructor.
    constexpr bool constructor = Kind == FunctionKind::Constructor;
    const std::size_t length = cls.name.size() + (constructor ? 0 : name.size() + 1);
    void* memory = lua_newuserdata(L, sizeof(TypedThunk<F>) + length + 1);
    auto* thunk = new (memory) TypedThunk<F>();
    char* text = static_cast<char*>(memory) + sizeof(TypedThunk<F>);
    std::memcpy(text, cls.name.data(), cls.name.size());
    if (!constructor) {
        text[cls.name.size()] = '.';
        if (!name.empty()) std::memcpy(text + cls.name.size() + 1, name.data(), name.size());
    }
    text[length] = '\0';
    thunk->name = text;
    thunk->firstArgument = B::first;
    thunk->invoke = &B::invoke;
    thunk->score = &B::score;
    thunk->parameters = &B::parameters;
    thunk->function = function;
    addFunction(L, cls, Kind, name, &entry<B>);
    constexpr MemberKind kind = Kind == FunctionKind::Method     ? MemberKind::Method
                                : Kind == FunctionKind::Static   ? MemberKind::StaticMethod
                                : Kind == FunctionKind::Operator ? MemberKind::Operator
                                                                 : MemberKind::Constructor;
    cls.record.push_back({std::string(name), kind, nullptr, &B::parameters, &resultName<typename B::Result>});
}

}  // namespace lua::detail
