// StageRestart — what a restart of the script side does to the UI toolkit:
// its last frame of tweens, the shared caret, the stage with the object that
// drives it, the loader's Lua state, and a new stage afterwards.
//
// The boot component's teardown and re-start call these in their order;
// each is the one place that knows how the toolkit does that step.  While
// the restart flag is raised the toolkit's per-frame work returns at once,
// so nothing of the old generation's UI calls into Lua while it is torn
// down.  Main thread only.
#pragma once

#include <string_view>

namespace KSFramework {

class StageRestart {
public:
    StageRestart() = delete;

    // The scene object that steps the stage every frame.
    static constexpr std::string_view DriverObjectName = "UI.Stage";

    // One more update of the toolkit's tween scheduler, then it is emptied.
    static void FlushTweens();
    // Disposes the caret that every text input shares, when there is one.
    static void DisposeSharedCaret();
    // From now on the toolkit's per-frame work does nothing.
    static void RaiseRestartFlag();
    static bool Restarting() noexcept { return _restarting; }
    // Destroys the stage's driver object at once, when the scene has one.
    static void DestroyStageDriver();
    // The stage goes, with its root and every window on it.
    static void DisposeStage();
    // The script-fed loader drops its Lua module and its cached textures.
    static void DisposeLoaderLuaState();
    // Lowers the restart flag and makes a new stage, whose new root applies
    // the content scale set at boot.
    static void CreateStage();

private:
    static inline bool _restarting = false;
};

}  // namespace KSFramework
