// Core — the part of one Lua environment that its handles and its glue share.
//
// The environment owns the Core through a shared_ptr; every table or function
// handle holds another.  `state` is the liveness token: it reads null from the
// moment the environment starts closing, so a handle that outlives its
// environment is recognised as stale and never touches the freed interpreter.
// The Core also keeps the host loaders, the class records of the glue with
// their properties, and the message of a C++ exception on its way to becoming
// a Lua error.
#pragma once

#include <lua.hpp>

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/Bytes.h"
#include "platform/lua/ClassInfo.h"

namespace lua {

// A host loader: module name (as `require` received it) -> the module's source,
// or nullopt to let `require` go on to its next searcher.
using Loader = std::function<std::optional<base::Bytes>(const std::string& moduleName)>;

namespace detail {

struct ClassInfo;

// An enumeration as it was registered (lua::Enum), for the API listing.
struct EnumRecord {
    std::string name;  // qualified
    std::vector<std::pair<std::string, lua_Integer>> values;  // in registration order
};

class Core : public std::enable_shared_from_this<Core> {
public:
    Core();
    ~Core();
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;

    lua_State* state = nullptr;  // null once the environment is disposed
    std::vector<Loader> loaders;

    // Set by a glue function's catch handler, raised once its C++ scopes closed.
    std::vector<EnumRecord> enums;

    std::string pendingError;
    bool pendingHasPosition = false;  // the message came from Lua and already says where

    int objectCache = LUA_NOREF;  // registry: weak-valued map object identity -> userdata

    // The properties of every class, in one list rather than one per class:
    // stable addresses, as Lua tables point at them.  Dropped with the classes.
    std::deque<Property> properties;

    ClassInfo* classAt(std::size_t slot) const noexcept {
        return slot < bySlot_.size() ? bySlot_[slot] : nullptr;
    }
    ClassInfo* classOf(const std::type_info& type) const noexcept;
    // The class published under that script name ("KSFramework.Main"), or null.
    ClassInfo* classNamed(std::string_view scriptName) const noexcept;
    ClassInfo& addClass(std::size_t slot, std::unique_ptr<ClassInfo> info);
    const std::vector<std::unique_ptr<ClassInfo>>& classes() const noexcept { return classes_; }
    // Only after the interpreter is closed: Lua tables point into the records.
    void dropClasses() noexcept;

private:
    std::vector<std::unique_ptr<ClassInfo>> classes_;
    std::vector<ClassInfo*> bySlot_;
    std::unordered_map<std::type_index, ClassInfo*> byType_;
};

// The core of the environment that L (or a coroutine of it) belongs to.
inline Core& coreOf(lua_State* L) noexcept { return **static_cast<Core**>(lua_getextraspace(L)); }

// A small process-wide number per C++ type, so that a class record is found
// by indexing rather than hashing on every call.
std::size_t nextTypeSlot() noexcept;
template <class T>
std::size_t typeSlot() noexcept {
    static const std::size_t slot = nextTypeSlot();
    return slot;
}

}  // namespace detail
}  // namespace lua
