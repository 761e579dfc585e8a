// Container — std::vector, std::map and std::unordered_map as host objects.
//
// A container held by std::shared_ptr (a field, a static, a result) crosses
// as a handle to the host container itself, so a script reads and changes the
// host's data in place, and can replace the whole container by assigning
// another container or a Lua table (converted into a new host container).
// A container by value is copied in either direction; a Lua table converts
// to it.
//
// Scripts see:
//   vector  v[i] (1-based, as Lua sequences; nil past the end), v[i] = x for
//           1 <= i <= Count + 1, #v, v.Count, v:Add(x), v:Remove(x) -> bool,
//           v:Contains(x) -> bool, v:Clear(), ipairs(v) and pairs(v)
//   maps    m[k] (nil when absent), m[k] = x, #m, m.Count, m:Add(k, x) (an
//           error when k is present), m:Remove(k) -> bool, m:ContainsKey(k)
//           -> bool, m:Clear(), pairs(m) (over the keys present when the loop
//           started)
// Member names take precedence over string keys of a map: m.Count is the
// size even when the map has a key "Count".
#pragma once

#include <lua.hpp>

#include <concepts>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/lua/Accessors.h"
#include "platform/lua/Binding.h"
#include "platform/lua/ClassOf.h"
#include "platform/lua/Error.h"
#include "platform/lua/Guard.h"
#include "platform/lua/Stack.h"

namespace lua::detail {

template <class C>
const char* containerName(lua_State* L) {
    return classOf<C>(L).name.c_str();
}

template <class C>
int containerLength(lua_State* L) {
    return guarded(L, [&] {
        lua_pushinteger(L, static_cast<lua_Integer>(selfArgument<C>(L, containerName<C>(L)).size()));
        return 1;
    });
}

template <class C>
void clear(C& container) {
    container.clear();
}

// What every container class has: indexing, length, pairs, Count, Add and
// Clear, from the operations of `Ops` (VectorOps or MapOps).
template <class Ops, class C>
void installShared(lua_State* L, ClassInfo& cls) {
    cls.name = Ops::name(L);
    cls.indexFallback = &Ops::index;
    cls.newIndexFallback = &Ops::newIndex;
    setMetamethod(L, cls, "__len", &containerLength<C>);
    setMetamethod(L, cls, "__pairs", &Ops::pairs);
    setAccessors<C>(addProperty(L, cls, "Count", false),
                    +[](const C& container) { return static_cast<lua_Integer>(container.size()); }, nullptr);
    defineFunction<FunctionKind::Method, C>(L, cls, "Add", &Ops::add);
    defineFunction<FunctionKind::Method, C>(L, cls, "Clear", &clear<C>);
}

template <class V>
struct VectorOps {
    using E = typename V::value_type;

    static std::string name(lua_State* L) { return "vector<" + Param<E, false>::name(L) + ">"; }

    static V fromTable(lua_State* L, int index, const Site& site) {
        V result;
        const auto length = static_cast<lua_Integer>(lua_rawlen(L, index));
        for (lua_Integer i = 1; i <= length; ++i) {
            lua_rawgeti(L, index, i);
            result.push_back(takeValue<E>(L, lua_gettop(L), site));
            lua_pop(L, 1);
        }
        return result;
    }

    // The 1-based index at 2, or 0 when it is no integer.
    static lua_Integer position(lua_State* L) {
        int isInteger = 0;
        const lua_Integer index = lua_type(L, 2) == LUA_TNUMBER ? lua_tointegerx(L, 2, &isInteger) : 0;
        return isInteger ? index : 0;
    }

    static int index(lua_State* L) {
        return guarded(L, [&] {
            V& vector = selfArgument<V>(L, containerName<V>(L));
            const lua_Integer at = position(L);
            if (at < 1 || at > static_cast<lua_Integer>(vector.size()))
                lua_pushnil(L);
            else
                Stack<E>::push(L, vector[static_cast<std::size_t>(at - 1)]);
            return 1;
        });
    }

    static int newIndex(lua_State* L) {
        return guarded(L, [&] {
            V& vector = selfArgument<V>(L, containerName<V>(L));
            const lua_Integer at = position(L);
            const auto size = static_cast<lua_Integer>(vector.size());
            if (at < 1 || at > size + 1)
                throw Error(std::string(containerName<V>(L)) + " index must be an integer from 1 to " +
                            std::to_string(size + 1) + ", got " +
                            (at ? std::to_string(at) : typeNameAt(L, 2)));
            E element = takeValue<E>(L, 3, Site{containerName<V>(L), Site::kValue});
            if (at == size + 1)
                vector.push_back(std::move(element));
            else
                vector[static_cast<std::size_t>(at - 1)] = std::move(element);
            return 0;
        });
    }

    // (vector, i) -> i + 1, v[i + 1]
    static int next(lua_State* L) {
        return guarded(L, [&] {
            V& vector = selfArgument<V>(L, containerName<V>(L));
            const lua_Integer at = lua_tointeger(L, 2) + 1;
            if (at > static_cast<lua_Integer>(vector.size())) {
                lua_pushnil(L);
                return 1;
            }
            lua_pushinteger(L, at);
            Stack<E>::push(L, vector[static_cast<std::size_t>(at - 1)]);
            return 2;
        });
    }

    static int pairs(lua_State* L) {
        lua_pushcfunction(L, next);
        lua_pushvalue(L, 1);
        lua_pushinteger(L, 0);
        return 3;
    }

    static void add(V& vector, E element) { vector.push_back(std::move(element)); }
    static bool remove(V& vector, const E& element) {
        for (auto at = vector.begin(); at != vector.end(); ++at)
            if (*at == element) {
                vector.erase(at);
                return true;
            }
        return false;
    }
    static bool contains(const V& vector, const E& element) {
        for (const auto& present : vector)
            if (present == element) return true;
        return false;
    }

    static void install(lua_State* L, ClassInfo& cls) {
        installShared<VectorOps, V>(L, cls);
        if constexpr (std::equality_comparable<E>) {
            defineFunction<FunctionKind::Method, V>(L, cls, "Remove", &remove);
            defineFunction<FunctionKind::Method, V>(L, cls, "Contains", &contains);
        }
    }
};

template <class M>
struct MapOps {
    using K = typename M::key_type;
    using E = typename M::mapped_type;
    static constexpr bool ordered = requires { typename M::key_compare; };

    static std::string name(lua_State* L) {
        return std::string(ordered ? "map<" : "unordered_map<") + Param<K, false>::name(L) + ", " +
               Param<E, false>::name(L) + ">";
    }

    static M fromTable(lua_State* L, int index, const Site& site) {
        M result;
        index = lua_absindex(L, index);
        lua_pushnil(L);
        while (lua_next(L, index)) {
            // Convert a copy of the key: converting in place would upset lua_next.
            lua_pushvalue(L, -2);
            K key = takeValue<K>(L, lua_gettop(L), site);
            E element = takeValue<E>(L, lua_gettop(L) - 1, site);
            result.insert_or_assign(std::move(key), std::move(element));
            lua_pop(L, 2);
        }
        return result;
    }

    static int index(lua_State* L) {
        return guarded(L, [&] {
            M& map = selfArgument<M>(L, containerName<M>(L));
            if (Param<K, false>::score(L, 2) == 0) {
                lua_pushnil(L);
                return 1;
            }
            const auto found = map.find(takeValue<K>(L, 2, Site{containerName<M>(L), 1}));
            if (found == map.end())
                lua_pushnil(L);
            else
                Stack<E>::push(L, found->second);
            return 1;
        });
    }

    static int newIndex(lua_State* L) {
        return guarded(L, [&] {
            M& map = selfArgument<M>(L, containerName<M>(L));
            K key = takeValue<K>(L, 2, Site{containerName<M>(L), 1});
            E element = takeValue<E>(L, 3, Site{containerName<M>(L), Site::kValue});
            map.insert_or_assign(std::move(key), std::move(element));
            return 0;
        });
    }

    // Upvalue 1: the keys when the loop started; upvalue 2: how many were handed out.
    static int next(lua_State* L) {
        return guarded(L, [&] {
            M& map = selfArgument<M>(L, containerName<M>(L));
            lua_Integer at = lua_tointeger(L, lua_upvalueindex(2));
            const auto total = static_cast<lua_Integer>(lua_rawlen(L, lua_upvalueindex(1)));
            while (++at <= total) {
                lua_rawgeti(L, lua_upvalueindex(1), at);
                const auto found = map.find(takeValue<K>(L, lua_gettop(L), Site{containerName<M>(L), 1}));
                if (found != map.end()) {
                    lua_pushinteger(L, at);
                    lua_replace(L, lua_upvalueindex(2));
                    Stack<E>::push(L, found->second);
                    return 2;
                }
                lua_pop(L, 1);
            }
            lua_pushinteger(L, total);
            lua_replace(L, lua_upvalueindex(2));
            lua_pushnil(L);
            return 1;
        });
    }

    static int pairs(lua_State* L) {
        return guarded(L, [&] {
            M& map = selfArgument<M>(L, containerName<M>(L));
            lua_createtable(L, static_cast<int>(map.size()), 0);
            lua_Integer count = 0;
            for (const auto& entry : map) {
                Stack<K>::push(L, entry.first);
                if (lua_isnil(L, -1))
                    lua_pop(L, 1);  // a key object that is gone cannot be handed out
                else
                    lua_rawseti(L, -2, ++count);
            }
            lua_pushinteger(L, 0);
            lua_pushcclosure(L, &next, 2);
            lua_pushvalue(L, 1);
            lua_pushnil(L);
            return 3;
        });
    }

    static void add(M& map, K key, E element) {
        if (map.find(key) != map.end()) throw Error("the key is already present");
        map.emplace(std::move(key), std::move(element));
    }
    static bool remove(M& map, const K& key) { return map.erase(key) > 0; }
    static bool containsKey(const M& map, const K& key) { return map.find(key) != map.end(); }

    static void install(lua_State* L, ClassInfo& cls) {
        installShared<MapOps, M>(L, cls);
        defineFunction<FunctionKind::Method, M>(L, cls, "Remove", &remove);
        defineFunction<FunctionKind::Method, M>(L, cls, "ContainsKey", &containsKey);
    }
};

template <class C>
struct ContainerOps;
template <class E, class A>
struct ContainerOps<std::vector<E, A>> : VectorOps<std::vector<E, A>> {};
template <class K, class V, class C, class A>
struct ContainerOps<std::map<K, V, C, A>> : MapOps<std::map<K, V, C, A>> {};
template <class K, class V, class H, class E, class A>
struct ContainerOps<std::unordered_map<K, V, H, E, A>> : MapOps<std::unordered_map<K, V, H, E, A>> {};

template <class E, class A>
struct ClassSetup<std::vector<E, A>> : ContainerOps<std::vector<E, A>> {};
template <class K, class V, class C, class A>
struct ClassSetup<std::map<K, V, C, A>> : ContainerOps<std::map<K, V, C, A>> {};
template <class K, class V, class H, class E, class A>
struct ClassSetup<std::unordered_map<K, V, H, E, A>> : ContainerOps<std::unordered_map<K, V, H, E, A>> {};

}  // namespace lua::detail

namespace lua {

// A container by value: a copy of a host container, or a Lua table converted.
template <Container C>
struct Stack<C> {
    static std::string name(lua_State* L) { return detail::classOf<C>(L).name; }
    static int score(lua_State* L, int index) noexcept {
        if (lua_type(L, index) == LUA_TTABLE) return 1;
        return Stack<C*>::scoreLive(L, index);
    }
    static C get(lua_State* L, int index, const Site& site) {
        if (lua_type(L, index) == LUA_TTABLE) return fromTable(L, index, site);
        return *Stack<C*>::getLive(L, index, site);
    }
    static C fromTable(lua_State* L, int index, const Site& site) {
        return detail::ContainerOps<C>::fromTable(L, index, site);
    }
    static void push(lua_State* L, const C& value) { detail::pushSharedObject(L, std::make_shared<C>(value)); }
    static void push(lua_State* L, C&& value) { detail::pushSharedObject(L, std::make_shared<C>(std::move(value))); }
};

}  // namespace lua
