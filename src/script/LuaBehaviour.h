// LuaBehaviour — the component that binds a Lua instance table to a scene
// object and forwards the engine's life-cycle calls to functions of it.
//
// A bound module returns a table whose "New" receives the behaviour and
// returns the instance table; the behaviour then looks up "Awake", "Start",
// "Update", "LateUpdate", "FixedUpdate", "OnDestroy", "OnApplicationFocus",
// "OnApplicationPause" and "KeyEscape" in it and calls each that exists as a
// plain function with the instance table first.  A behaviour without a
// script path (as the engine adds it) never calls Lua.
//
// Two registries find behaviours again: Behaviours by the template name
// Create was given (left only through RemoveBehaviour), BehaviourList by
// scene object, the behaviour last bound there by AddLuaComponent (emptied
// by DisposeLuaTable, which the restart runs before the Lua environment is
// replaced).  Both are maps of the client world that scripts read and
// replace as static fields; a destroyed scene object or behaviour stays
// listed until then, and reads as nil.  The instance table belongs to the
// behaviour; the function handles lapse with the environment.  Errors
// raised by Lua propagate out of the engine call-in that called them; those
// of "Start" and the frame steps, which only the engine's failure log sees,
// carry the script's stack traceback in their message.  Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "base/World.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/lua/BoundMethod.h"
#include "platform/lua/Function.h"
#include "platform/lua/Table.h"

namespace lua {
class Env;
class Error;
}

namespace KSFramework {

class LuaBehaviour : public engine::Component {
public:
    // The application focus as the per-frame poll last saw it.  Scripts
    // write it through the glue, the poll through setFocused: both keep
    // BehaviourFrame's copy, which a direct write would leave behind.
    bool isFocused = true;

    using BehaviourMap = std::unordered_map<std::string, engine::Ref<LuaBehaviour>>;
    // Keyed by the object itself, so that an entry of a destroyed object is
    // still a valid key (it reads as nil in Lua) until it is removed.
    using BehaviourListMap = std::map<std::shared_ptr<engine::SceneObject>, engine::Ref<LuaBehaviour>>;

    // The registries in the client world.
    struct State {
        std::shared_ptr<BehaviourMap> Behaviours = std::make_shared<BehaviourMap>();
        std::shared_ptr<BehaviourListMap> BehaviourList = std::make_shared<BehaviourListMap>();
        // Behaviours bound so far, which numbers each in the order of binding.
        std::uint64_t bindings = 0;
    };
    static State& state() { return base::World::current().get<State>(); }

    // Loads the template `prefabName` (ResMgr::LoadPrefabSync, then
    // GetPrefab under the same name), instantiates it at the root of the
    // scene, binds `luaPath` to the new object and registers the behaviour
    // under `prefabName`.  A name still registered throws
    // std::invalid_argument once the object is made and bound; a name that
    // names no template throws std::runtime_error before anything is made.
    static engine::SceneObject* Create(const std::string& prefabName, const std::string& luaPath);
    // The first behaviour on `attach` already bound to `luaPath` (ordinal
    // comparison), else a new one bound to it and entered in BehaviourList
    // under `attach` in place of any earlier entry.  A null `attach` throws
    // std::invalid_argument.
    static LuaBehaviour* AddLuaComponent(engine::SceneObject* attach, const std::string& luaPath);
    // The behaviour registered by Create under the name (null when it is
    // destroyed); an unregistered name throws std::out_of_range.
    static LuaBehaviour* GetBehaviour(const std::string& prefabName);
    // Forgets the name; an unknown name is left alone.
    static void RemoveBehaviour(const std::string& prefabName);
    // Disposes the instance table of every behaviour in BehaviourList, then
    // destroys each at once (its "OnDestroy" gets nil for the table), in the
    // order AddLuaComponent bound them, and empties the list.  All are
    // disposed even when an "OnDestroy" fails: the first failure in that
    // order propagates once all are done, and each later one is written to
    // the console as an error with its traceback.
    static void DisposeLuaTable();

    // Builds the instance table through LuaModule::CreateByNew and looks up
    // the nine functions.  A "New" that returns no table makes it throw.
    virtual void Init();

    // The module path of the bound script.
    std::string LuaPath;

    // Publishes the class as KSFramework.LuaBehaviour.
    static void RegisterGlue(lua::Env& env);

    ~LuaBehaviour() override;

protected:
    // The creation step; AddLuaComponent runs it again once LuaPath is set.
    void awake() override;
    void start() override;
    void onApplicationFocus(bool hasFocus) override;
    void onApplicationPause(bool paused) override;
    void onDestroy() override;
    void runningChanged(bool running) noexcept override;

private:
    // "Update", "LateUpdate" and "FixedUpdate" are called from the lists of
    // BehaviourFrame, not by the engine visiting each behaviour.
    friend class BehaviourFrame;
    static constexpr std::size_t kUnlisted = static_cast<std::size_t>(-1);

    // The engine logs a failed step by its message alone, and a Lua error
    // keeps its traceback apart: called in a handler of `error`, throws it
    // again with the traceback below its message.
    [[noreturn]] static void rethrowWithTraceback(const lua::Error& error);

    // The function under `key`, or an empty handle for nil; unlike
    // lua::Table::function, any other value is an error naming the script.
    lua::Function function(const char* key) const;
    // `key` bound to the instance table, for the calls made every frame.
    lua::BoundMethod method(const char* key) const;
    // The rest of the per-frame update once "Update" returned: the focus
    // poll, then the escape key, with the values of this frame.
    void pollFocusAndEscape(bool hasFocus, bool escapeDown);
    void setFocused(bool focused) noexcept;
    // After any write of isFocused: refreshes BehaviourFrame's copy.
    void focusWritten() noexcept;

    // Its places in BehaviourFrame's lists, by step.
    std::size_t frameSlots_[3] = {kUnlisted, kUnlisted, kUnlisted};
    // Its place in the order of binding (State::bindings); 0 when not bound
    // by AddLuaComponent.
    std::uint64_t bindingNumber_ = 0;
    lua::Table _cacheTable;
    lua::Function luaAwake;
    lua::Function luaStart;
    lua::Function luaOnDestroy;
    lua::Function luaChangeFocused;
    lua::Function luaChangePaused;
    lua::Function luaKeyEscape;
};

}  // namespace KSFramework
