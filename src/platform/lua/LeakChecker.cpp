// LeakChecker — a breadth-first walk of the Lua heap from its roots.
#include "platform/lua/LeakChecker.h"

#include <cctype>
#include <cstdio>
#include <functional>
#include <set>
#include <unordered_set>
#include <vector>

#include "platform/lua/CollectorPause.h"
#include "platform/lua/Error.h"
#include "platform/lua/StackGuard.h"

namespace lua {
namespace {

// Registry keys: the weak-keyed table -> identity map, and the next identity.
const char kIdentities = 0;
// Only the addresses of these two variables serve as keys; their contents are not read.
const char kNextIdentity = 0;

void fullCollection(lua_State* L) {
    // Twice: objects with finalizers are freed by the cycle after the one that finalizes them.
    lua_gc(L, LUA_GCCOLLECT, 0);
    lua_gc(L, LUA_GCCOLLECT, 0);
}

// Leaves the map on the stack whether found or made. Weak keys let a collected table drop out of
// the map, and the map itself keeps no table alive. Being in the registry, it carries identities
// from one snapshot to the next.
void pushIdentities(lua_State* L) {
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kIdentities) == LUA_TTABLE) return;
    lua_pop(L, 1);
    lua_newtable(L);
    lua_createtable(L, 0, 1);
    lua_pushliteral(L, "k");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_pushvalue(L, -1);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kIdentities);
}

// The identity of the table at `table`, handed out now if `assign` and none yet; 0 for none.
std::uint64_t identityOf(lua_State* L, int identities, int table, bool assign) {
    lua_pushvalue(L, table);
    if (lua_rawget(L, identities) == LUA_TNUMBER) {
        const auto identity = static_cast<std::uint64_t>(lua_tointeger(L, -1));
        lua_pop(L, 1);
        return identity;
    }
    lua_pop(L, 1);
    if (!assign) return 0;
    // A missing counter reads as 0, so the first identity is 1 and 0 stays free to mean none. The
    // counter only rises, so unlike an address an identity is not reused after its table is
    // collected.
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kNextIdentity);
    const lua_Integer identity = lua_tointeger(L, -1) + 1;
    lua_pop(L, 1);
    lua_pushinteger(L, identity);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kNextIdentity);
    lua_pushvalue(L, table);
    lua_pushinteger(L, identity);
    lua_rawset(L, identities);
    return static_cast<std::uint64_t>(identity);
}

// Counts by traversal because a raw length would leave out the non-sequence keys. The index must
// be absolute, since the loop pushes onto the stack.
std::int32_t entryCount(lua_State* L, int table) {
    std::int32_t count = 0;
    lua_pushnil(L);
    while (lua_next(L, table)) {
        ++count;
        lua_pop(L, 1);
    }
    return count;
}

// Decides between the steps .name and ["some name"]. The casts matter because the cctype functions
// are undefined for negative char values.
bool isIdentifier(const char* text, std::size_t length) {
    if (length == 0 || std::isdigit(static_cast<unsigned char>(text[0]))) return false;
    for (std::size_t i = 0; i < length; ++i)
        if (!std::isalnum(static_cast<unsigned char>(text[i])) && text[i] != '_') return false;
    return true;
}

// The path step for the key at `key` (never converted in place: lua_next reads it).
std::string keyStep(lua_State* L, int key) {
    switch (lua_type(L, key)) {
    case LUA_TSTRING: {
        std::size_t length = 0;
        const char* text = lua_tolstring(L, key, &length);
        if (isIdentifier(text, length)) return "." + std::string(text, length);
        return "[\"" + std::string(text, length) + "\"]";
    }
    case LUA_TNUMBER: {
        // Formats from a copy of the number; lua_tolstring here would turn the key on the stack
        // into a string and break the lua_next loop that owns it.
        if (lua_isinteger(L, key)) return "[" + std::to_string(lua_tointeger(L, key)) + "]";
        char text[32];
        std::snprintf(text, sizeof text, "[%.14g]", static_cast<double>(lua_tonumber(L, key)));
        return text;
    }
    case LUA_TBOOLEAN: return lua_toboolean(L, key) ? "[true]" : "[false]";
    default: return std::string("[") + luaL_typename(L, key) + "]";
    }
}

// Other kinds are treated as leaves. Threads are among them, so an object held only by a
// coroutine's stack is not found.
bool traversable(int kind) { return kind == LUA_TTABLE || kind == LUA_TFUNCTION || kind == LUA_TUSERDATA; }

using TableVisitor = std::function<void(int table, const std::string& path)>;

// Breadth first from _G and the registry, so the first path found to an object
// is a shortest one.  Objects at `maxDepth` steps are visited but not expanded
// (a negative depth has no limit).  Paths are built only when `withPaths`.
void walk(lua_State* L, int maxDepth, bool withPaths, const TableVisitor& visit) {
    StackGuard guard(L);
    if (!lua_checkstack(L, 12)) throw Error("Lua stack overflow in the leak checker");
    pushIdentities(L);
    // Marked as seen from the start, so the walk does not enter the map through the registry and
    // report tables as reachable through its keys.
    const void* identities = lua_topointer(L, -1);
    lua_newtable(L);
    const int queue = lua_gettop(L);

    struct Node {
        std::string path;
        int depth;
    };
    std::vector<Node> nodes;
    std::unordered_set<const void*> seen{identities};

    // An object is marked when queued, not when expanded, so it enters once and keeps its first
    // path. The path is a callable so that a walk without paths builds no strings. The stack is
    // left as it was.
    auto enqueue = [&](int value, int depth, const std::function<std::string()>& path) {
        if (!traversable(lua_type(L, value))) return;
        if (!seen.insert(lua_topointer(L, value)).second) return;
        lua_pushvalue(L, value);
        // nodes[i] describes the object in queue slot i + 1; the slot is computed before the
        // push_back, so the first object goes to slot 1 and nodes[0].
        lua_rawseti(L, queue, static_cast<lua_Integer>(nodes.size()) + 1);
        nodes.push_back(Node{withPaths ? path() : std::string(), depth});
    };

    lua_pushglobaltable(L);
    enqueue(lua_gettop(L), 0, [] { return std::string("_G"); });
    lua_pop(L, 1);
    enqueue(LUA_REGISTRYINDEX, 0, [] { return std::string("_R"); });

    for (std::size_t i = 0; i < nodes.size(); ++i) {
        lua_rawgeti(L, queue, static_cast<lua_Integer>(i) + 1);
        const int object = lua_gettop(L);
        // A copy, because enqueue appends to nodes and may reallocate it while the path is still
        // in use.
        const Node node = nodes[i];
        const int kind = lua_type(L, object);
        // Visiting comes before the depth test, so tables at the limit are still reported. With
        // maxDepth 0 that is just _G and the registry.
        if (kind == LUA_TTABLE) visit(object, node.path);
        if (maxDepth >= 0 && node.depth >= maxDepth) {
            lua_pop(L, 1);
            continue;
        }
        const int depth = node.depth + 1;
        if (kind == LUA_TTABLE) {
            lua_pushnil(L);
            while (lua_next(L, object)) {
                const int key = lua_gettop(L) - 1;
                // The value goes first, so an object that is both key and value of one entry gets
                // the key's step rather than {key}.
                enqueue(key + 1, depth, [&] { return node.path + keyStep(L, key); });
                enqueue(key, depth, [&] { return node.path + "{key}"; });
                lua_pop(L, 1);
            }
        } else if (kind == LUA_TFUNCTION) {
            // lua_getupvalue returns null and pushes nothing past the last upvalue. C functions
            // have empty upvalue names, so theirs show as a number, such as {upvalue 2}.
            for (int n = 1;; ++n) {
                const char* name = lua_getupvalue(L, object, n);
                if (!name) break;
                enqueue(lua_gettop(L), depth, [&] {
                    return node.path + "{" + (*name ? std::string(name) : "upvalue " + std::to_string(n)) + "}";
                });
                lua_pop(L, 1);
            }
        } else if (kind == LUA_TUSERDATA) {
            lua_getuservalue(L, object);
            enqueue(lua_gettop(L), depth, [&] { return node.path + "{uservalue}"; });
            lua_pop(L, 1);
        }
        // lua_getmetatable pushes nothing when there is no metatable, hence the pop inside the
        // branch.
        if (lua_getmetatable(L, object)) {
            enqueue(lua_gettop(L), depth, [&] { return node.path + "{metatable}"; });
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 2);
}

}  // namespace

// Collects first so that garbage is not counted, then gives each table reached an identity and
// records its entry count. The heap size is read before the walk, so the walk's own allocations
// are not in it.
MemorySnapshot LeakChecker::snapshot() {
    lua_State* L = env_.state();
    StackGuard guard(L);
    fullCollection(L);
    // The walk holds raw pointers to objects it has seen.
    const CollectorPause pause(env_);
    MemorySnapshot snapshot;
    snapshot.memory = static_cast<std::int32_t>(lua_gc(L, LUA_GCCOUNT, 0));
    pushIdentities(L);
    const int identities = lua_gettop(L);
    walk(L, -1, false, [&](int table, const std::string&) {
        snapshot.tableSizes[identityOf(L, identities, table, true)] = entryCount(L, table);
    });
    lua_pop(L, 1);
    return snapshot;
}

// Compares identities only: with tables 1 and 2 earlier and 2 and 3 later, the result holds 3. A
// table that merely grew is not included, and memory is the later total, not a difference.
MemorySnapshot LeakChecker::newSince(const MemorySnapshot& earlier, const MemorySnapshot& later) {
    MemorySnapshot fresh;
    fresh.memory = later.memory;
    for (const auto& [identity, size] : later.tableSizes)
        if (!earlier.tableSizes.count(identity)) fresh.tableSizes.emplace(identity, size);
    return fresh;
}

std::string LeakChecker::report(const MemorySnapshot& tables, int maxLevel) {
    lua_State* L = env_.state();
    StackGuard guard(L);
    // A negative depth would mean no limit to walk, so it is clamped to the roots alone.
    if (maxLevel < 0) maxLevel = 0;
    fullCollection(L);
    const CollectorPause pause(env_);
    pushIdentities(L);
    const int identities = lua_gettop(L);

    // Identities still in the map after the collection belong to living tables; this separates a
    // table too deep to find from one that is gone.
    std::set<std::uint64_t> alive;
    lua_pushnil(L);
    while (lua_next(L, identities)) {
        if (lua_type(L, -2) == LUA_TTABLE) alive.insert(static_cast<std::uint64_t>(lua_tointeger(L, -1)));
        lua_pop(L, 1);
    }
    std::map<std::uint64_t, std::string> paths;
    walk(L, maxLevel, true, [&](int table, const std::string& path) {
        // Assigns nothing: a table without an identity was in no snapshot and gets 0, which is
        // skipped.
        const std::uint64_t identity = identityOf(L, identities, table, false);
        if (identity && tables.tableSizes.count(identity)) paths.emplace(identity, path);
    });
    lua_pop(L, 1);

    std::string text = "Lua leak report: " + std::to_string(tables.tableSizes.size()) + " tables, Lua heap " +
                       std::to_string(tables.memory) + " KiB, paths searched to depth " + std::to_string(maxLevel);
    // Sizes come from the given snapshot and are not counted again, so even a collected table has
    // one. A table found at _G.cache with 3 entries reads "_G.cache: 3 entries".
    for (const auto& [identity, size] : tables.tableSizes) {
        text += "\n  ";
        const auto found = paths.find(identity);
        if (found != paths.end())
            text += found->second;
        else if (alive.count(identity))
            text += "(unreachable within depth " + std::to_string(maxLevel) + ")";
        else
            text += "(collected)";
        text += ": " + std::to_string(size) + (size == 1 ? " entry" : " entries");
    }
    return text;
}

}  // namespace lua
