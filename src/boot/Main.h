// Main — the boot component, on the persistent boot scene object.
//
// Its start step runs once per process and sets the client up, in this
// order: log threshold, Main::Instance, frame rate 30, a screen that never
// sleeps, the resource path module, the file search strategy, the
// crash-report SDK (which reads the version file through both), the bundle
// manifest, the UI toolkit's loader class, the UI
// content scale, and last the hot-update behaviour "HotUpdate/HotUpdate" on
// this object.  An error in a step ends the start step there.  From then on
// the scripts drive: the hot-update script enters the game with GotoGame.
//
// Main also keeps the data cache, a string dictionary of the process that no
// restart clears, so values scripts store there reach the scripts of the
// next generation.  Script-visible statics are plain members that scripts
// may read and replace.  Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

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

    // The running boot component, set by the start step.
    static inline engine::Ref<Main> Instance;
    // The module path of the hot-update script.
    static constexpr std::string_view luaEntry = "HotUpdate/HotUpdate";
    // In the editor, run the hot-update path instead of reading script
    // sources directly (handed to the resource module at start).
    static inline bool EditorEnableHotUpdate = false;
    // Read and written by scripts only.
    static inline bool NewRestart = true;
    static inline std::shared_ptr<DataCache> _dataCache = std::make_shared<DataCache>();

    // The hot-update behaviour attached by the start step.
    engine::Ref<LuaBehaviour> luaBehaviour;

    // Stores `value` under `key`; a key already there is replaced after the
    // warning "SetDataCache repeat key: " + key.
    void SetData(const std::string& key, const std::string& value);
    // The value under `key`, or "" when there is none.
    std::string GetData(const std::string& key);
    // Removes the key; an absent key is ignored.
    void DelData(const std::string& key);
    // Whether a restart has executed in this process.
    static bool Restarted();
    // Adds KSGame to this object unless it carries one already.
    void GotoGame();

    // Publishes the class as KSFramework.Main.
    static void RegisterGlue(lua::Env& env);

protected:
    void start() override;

private:
    static inline bool _isRestarted = false;

    // The UI root's design size 750 x 1334, matched to the screen width.
    void setScreenMatch();
    // Binds the hot-update script to this object.
    void checkUpdate();
    static DataCache& dataCache();
};

}  // namespace KSFramework
