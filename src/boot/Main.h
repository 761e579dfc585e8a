// Main — the boot component, on the persistent boot scene object.
//
// Its start step runs once per process and sets the client up, in this
// order: log threshold, Main::Instance, frame rate 30, a screen that never
// sleeps, the resource path module, the removal of what killed writers
// left in the document directory, the file search strategy, the
// crash-report SDK (which reads the version file through both), the bundle
// manifest, the UI toolkit's loader class, the UI
// content scale, and last the hot-update behaviour "HotUpdate/HotUpdate" on
// this object.  An error in a step ends the start step there.  From then on
// the scripts drive: the hot-update script enters the game with GotoGame.
//
// Main also keeps the data cache, a string dictionary of the client that no
// restart clears, so values scripts store there reach the scripts of the
// next generation.  Script-visible statics are members of the client
// world's State that scripts may read and replace.  Main thread only.
//
// A restart rebuilds the whole script side inside the running process:
// Restart (the game asks, for example after a logout) and FinishHotUpdate
// (the hot-update script has downloaded new game files) only schedule it
// on this component, so it never runs inside the script call that asked.
// executeRestart tears down every holder of Lua state, the UI stage and the
// per-game components, then doStartGame rebuilds the Lua environment and
// binds the hot-update script again.  After a finished hot update the file
// search strategy is decided again and every bundle, asset and cached clip
// is dropped, so the new files are the ones used.
#pragma once

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/World.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "script/LuaBehaviour.h"

namespace lua {
class Env;
}

namespace KSFramework {

class Main : public engine::Component {
public:
    using DataCache = std::unordered_map<std::string, std::string>;

    // The boot component's statics in the client world.
    struct State {
        // The running boot component, set by the start step.
        engine::Ref<Main> Instance;
        // In the editor, run the hot-update path instead of reading script
        // sources directly (handed to the resource module at start).
        bool EditorEnableHotUpdate = false;
        // Read and written by scripts only.
        bool NewRestart = true;
        std::shared_ptr<DataCache> _dataCache = std::make_shared<DataCache>();
        // A restart has executed in this client.
        bool _isRestarted = false;
    };
    static State& state() { return base::World::current().get<State>(); }

    // The module path of the hot-update script.
    static constexpr std::string_view luaEntry = "HotUpdate/HotUpdate";

    // The hot-update behaviour attached by the start step.
    engine::Ref<LuaBehaviour> luaBehaviour;

    // Stores `value` under `key`; a key already there is replaced after the
    // warning "SetDataCache repeat key: " + key.
    void SetData(const std::string& key, const std::string& value);
    // The value under `key`, or "" when there is none.
    std::string GetData(const std::string& key);
    // Removes the key; an absent key is ignored.
    void DelData(const std::string& key);
    // Whether a restart has executed in this client.
    static bool Restarted();
    // Adds KSGame to this object unless it carries one already.
    void GotoGame();
    // The error that ended the start step early, or null: the program that
    // boots the client ends on it, since nothing runs after a failed boot.
    std::exception_ptr bootFailure() const noexcept { return bootFailure_; }

    // Marks the pending restart as the one after a finished hot update and
    // runs doFinishHotUpdate 0.1 seconds later.
    void FinishHotUpdate();
    // Runs executeRestart at the engine's next processing of delayed calls.
    void Restart();
    // The teardown, in this order: the login model's "DisposeAll" (skipped
    // after a finished hot update), the restart flags, the network manager's
    // Lua table, the world map's registry name, the hot-update behaviour,
    // the toolkit's object factory, KSGame, the "ObjectPool" child and the
    // ObjectPoolManager (those three at the end of the frame), the tweens,
    // the shared caret, the stage (flag raised, driver destroyed, disposed),
    // the loader's Lua state, every bound behaviour and the script events;
    // then doStartGame.  A game script that fails in it ("DisposeAll", an
    // "OnDestroy") is logged, naming what failed, and the restart goes on.
    void executeRestart();
    // The re-start of a pending restart (nothing otherwise): after a
    // finished hot update every bundle goes, the manifest is loaded again
    // and the clip cache is emptied; always the script bundle is reloaded,
    // the Lua environment replaced, a new stage made, the loader class
    // registered and the hot-update script bound again.
    void doStartGame();

    // A restart is between its teardown and its re-start.
    bool isRestart = false;
    // The pending restart follows a finished hot update.
    bool isFinishHotUpdate = false;

    // Publishes the class as KSFramework.Main.
    static void RegisterGlue(lua::Env& env);

    Main();

protected:
    void start() override;

private:
    std::exception_ptr bootFailure_;

    // The start step's twelve steps, in order.
    void boot();

    // 0.1 seconds after FinishHotUpdate: the file search strategy again, the
    // hot-update behaviour destroyed, then Restart.
    void doFinishHotUpdate();

    // The UI root's design size 750 x 1334, matched to the screen width.
    void setScreenMatch();
    // Binds the hot-update script to this object.
    void checkUpdate();
    static DataCache& dataCache();
};

}  // namespace KSFramework
