// LuaBehaviour — binding, the two registries and the forwarded call-ins.
#include "script/LuaBehaviour.h"

#include <exception>
#include <stdexcept>
#include <vector>

#include "base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/lua/Callback.h"
#include "platform/lua/Value.h"
#include "resources/ResMgr.h"
#include "script/BehaviourFrame.h"
#include "script/LuaModule.h"

namespace KSFramework {
namespace {

// A registry that a script has set to nil cannot be used.
template <class M>
M& registry(const std::shared_ptr<M>& map, const char* name) {
    // The returned reference does not keep the map alive. Code that runs scripts while using it
    // must hold the shared_ptr, as DisposeLuaTable does.
    if (!map) throw std::logic_error(std::string("LuaBehaviour.") + name + " is nil; assign a map to it");
    return *map;
}

}  // namespace

// ---- Registries ---------------------------------------------------------------

engine::SceneObject* LuaBehaviour::Create(const std::string& prefabName, const std::string& luaPath) {
    ResMgr::Current().LoadPrefabSync(prefabName);
    // The cast gives null both for a missing template and for one that is not a scene object, so
    // both end in the same error.
    const auto* prefab = dynamic_cast<engine::SceneObject*>(ResMgr::Current().GetPrefab(prefabName));
    if (!prefab)
        throw std::runtime_error("LuaBehaviour.Create(\"" + prefabName + "\"): no template is loaded under that name");
    engine::SceneObject* created = engine::Engine::current().instantiate(*prefab);
    LuaBehaviour* behaviour = AddLuaComponent(created, luaPath);
    // emplace does not replace an entry: a name stays with its first behaviour until
    // RemoveBehaviour frees it.
    if (!registry(state().Behaviours, "Behaviours").emplace(prefabName, behaviour).second)
        throw std::invalid_argument("LuaBehaviour.Create(\"" + prefabName +
                                    "\"): the name is registered already; RemoveBehaviour it first");
    return created;
}

// Binding the same path to an object again returns the existing behaviour without a second
// "Awake". Different paths can sit side by side on one object.
LuaBehaviour* LuaBehaviour::AddLuaComponent(engine::SceneObject* attach, const std::string& luaPath) {
    if (!attach)
        throw std::invalid_argument("LuaBehaviour.AddLuaComponent(\"" + luaPath + "\"): the scene object is nil");
    for (LuaBehaviour* bound : attach->getComponents<LuaBehaviour>())
        if (bound->LuaPath == luaPath) return bound;

    LuaBehaviour* behaviour = attach->addComponent<LuaBehaviour>();
    // Must come before awake(), which returns at once while the path is empty.
    behaviour->LuaPath = luaPath;
    behaviour->awake();
    // Shares the object's existing ownership; a new shared_ptr made from the raw pointer would
    // delete it a second time.
    const auto key = std::static_pointer_cast<engine::SceneObject>(attach->shared_from_this());
    // The list has one entry per object, so binding a second path replaces the entry of the first.
    registry(state().BehaviourList, "BehaviourList").insert_or_assign(key, behaviour);
    return behaviour;
}

LuaBehaviour* LuaBehaviour::GetBehaviour(const std::string& prefabName) {
    const BehaviourMap& behaviours = registry(state().Behaviours, "Behaviours");
    const auto found = behaviours.find(prefabName);
    if (found == behaviours.end())
        throw std::out_of_range("LuaBehaviour.GetBehaviour(\"" + prefabName +
                                "\"): no behaviour is registered under that name");
    return found->second.get();
}

// Drops the name only: the behaviour is not destroyed and keeps its place in BehaviourList. An
// unknown name is no error.
void LuaBehaviour::RemoveBehaviour(const std::string& prefabName) {
    registry(state().Behaviours, "Behaviours").erase(prefabName);
}

void LuaBehaviour::DisposeLuaTable() {
    // Held here: an "OnDestroy" may replace the map or bind new behaviours
    // while this runs, so the walk goes over a snapshot of this map.
    const std::shared_ptr<BehaviourListMap> list = state().BehaviourList;
    std::vector<engine::Ref<LuaBehaviour>> bound;
    bound.reserve(registry(list, "BehaviourList").size());
    for (const auto& entry : *list) bound.push_back(entry.second);

    std::exception_ptr firstFailure;
    for (const engine::Ref<LuaBehaviour>& ref : bound) {
        LuaBehaviour* behaviour = ref.get();
        if (!behaviour) continue;
        // Taken out of the behaviour before it is disposed of, so an "OnDestroy" run by the
        // destruction below receives an empty table and not a disposed one.
        lua::Table table = std::move(behaviour->_cacheTable);
        behaviour->_cacheTable = lua::Table();
        // The per-frame methods hold the table as well.
        BehaviourFrame::instance().leave(*behaviour);
        table.dispose();
        try {
            behaviour->engine().destroyImmediate(behaviour);
        } catch (...) {
            // One failure must not keep the remaining behaviours from being destroyed; the first
            // is rethrown once the list is cleared.
            if (!firstFailure) firstFailure = std::current_exception();
        }
    }
    // Clears the map held since the start; one that a script assigned meanwhile keeps its entries.
    list->clear();
    if (firstFailure) std::rethrow_exception(firstFailure);
}

// ---- Binding ------------------------------------------------------------------

lua::Function LuaBehaviour::function(const char* key) const {
    // A missing key gives an empty function, which the call-ins test for and skip. A value of
    // another type throws while binding, not at the first call.
    const lua::Value value = _cacheTable.get(key);
    if (value.isNil()) return lua::Function();
    if (value.type() != lua::Value::Type::Function)
        throw std::runtime_error("LuaBehaviour \"" + LuaPath + "\": \"" + key + "\" of the instance table is of type " +
                                 value.typeName() + ", not a function");
    return value.asFunction();
}

lua::BoundMethod LuaBehaviour::method(const char* key) const { return lua::BoundMethod(function(key), _cacheTable); }

void LuaBehaviour::Init() {
    BehaviourFrame& frame = BehaviourFrame::instance();
    // Init may run on a behaviour that is already bound; leaving first keeps the passes from
    // calling methods of the old table. If the module then fails, the behaviour stays out of them.
    frame.leave(*this);
    _cacheTable = LuaModule::Instance().CreateByNew(LuaPath, lua::Value(this));
    if (_cacheTable.empty())
        throw std::runtime_error("LuaBehaviour \"" + LuaPath + "\": the module's \"New\" returned no table");
    // With a table, every update polls the focus and the escape key, even
    // when a lookup below fails.
    frame.enter(*this, Updates, {});
    // Looked up once and kept: a script that later replaces such a function in its table changes
    // nothing until Init runs again.
    luaAwake = function("Awake");
    luaStart = function("Start");
    // Entered even if the script has no "Update", because focus and escape are polled in this
    // pass.
    frame.enter(*this, Updates, method("Update"));
    // Most scripts have no late or fixed step; those passes then never
    // see this behaviour.
    if (lua::BoundMethod late = method("LateUpdate"); !late.empty()) frame.enter(*this, LateUpdates, std::move(late));
    if (lua::BoundMethod fixed = method("FixedUpdate"); !fixed.empty())
        frame.enter(*this, FixedUpdates, std::move(fixed));
    luaOnDestroy = function("OnDestroy");
    luaChangeFocused = function("OnApplicationFocus");
    luaChangePaused = function("OnApplicationPause");
    luaKeyEscape = function("KeyEscape");
}

// ---- Engine call-ins ------------------------------------------------------------

void LuaBehaviour::awake() {
    // A component without a path stays unbound, and its functions stay empty, so the other
    // call-ins do nothing.
    if (LuaPath.empty()) return;
    Init();
    if (luaAwake) lua::invoke(luaAwake, _cacheTable, this);
}

void LuaBehaviour::start() {
    if (luaStart) lua::invoke(luaStart, _cacheTable);
}

void LuaBehaviour::pollFocusAndEscape(bool hasFocus, bool escapeDown) {
    if (hasFocus != isFocused) {
        // Stored before the script is called, so the script sees the new state, and an error in
        // its function does not report the same change again on the next poll.
        setFocused(hasFocus);
        if (luaChangeFocused) lua::invoke(luaChangeFocused, _cacheTable, isFocused);
    }
    if (escapeDown && luaKeyEscape) lua::invoke(luaKeyEscape, _cacheTable);
}

void LuaBehaviour::setFocused(bool focused) noexcept {
    isFocused = focused;
    focusWritten();
}

// Has to follow a write to isFocused, as in setFocused, so that BehaviourFrame takes up the new
// value.
void LuaBehaviour::focusWritten() noexcept { BehaviourFrame::instance().refresh(*this); }

void LuaBehaviour::runningChanged(bool) noexcept { BehaviourFrame::instance().refresh(*this); }

// Passes the engine's event on and leaves isFocused as it is, unlike pollFocusAndEscape.
void LuaBehaviour::onApplicationFocus(bool hasFocus) {
    if (luaChangeFocused) lua::invoke(luaChangeFocused, _cacheTable, hasFocus);
}

void LuaBehaviour::onApplicationPause(bool paused) {
    if (luaChangePaused) lua::invoke(luaChangePaused, _cacheTable, paused);
}

// The frame passes must not keep a behaviour that is gone. After DisposeLuaTable this is a second
// leave, so leaving has to tolerate a behaviour that is no longer entered.
LuaBehaviour::~LuaBehaviour() { BehaviourFrame::instance().leave(*this); }

void LuaBehaviour::onDestroy() {
    Log::Info("LuaBehaviour OnDestroy: {0}", LuaPath);
    if (luaOnDestroy) lua::invoke(luaOnDestroy, _cacheTable, this);
}

}  // namespace KSFramework
