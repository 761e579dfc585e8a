// Stage — the toolkit's screen: one stage per client with its root,
// stepped each frame by the scene object that drives it (StageDriver): the
// timers, the tween scheduler, the content scaler and the objects'
// relations.
//
// The restart flag: while it is raised, the toolkit's per-frame work does
// nothing at all (timers, tweens, content scaler and the driver's steps
// return at once), so a client being torn down sees no UI callbacks.  The
// application raises it before disposing the stage and lowers it when it
// makes a new one.  The stage and the flag live as long as the client
// world; a restart disposes and makes the stage itself.  Main thread only.
#pragma once

#include <memory>
#include <string_view>

#include "platform/ui/Root.h"

namespace ui {

class Stage {
public:
    // The name of the scene object carrying the StageDriver.
    static constexpr std::string_view DriverObjectName = "UI.Stage";

    // The stage, made (with a new root) on first use.
    static Stage& instance();
    static bool hasInstance();
    // A new stage with a new root sized to the current engine's screen (or
    // 1080 x 1920 without an engine), and the scene object that drives it
    // when an engine runs.  An existing stage is disposed first.
    static void instantiate();
    // Disposes the root with every window on it; the stage is gone.
    static void dispose();

    static bool restarting();
    static void setRestarting(bool raised);

    Root& root() noexcept { return *root_; }
    // One frame of the toolkit's own work; nothing while restarting.
    void update(double delta);

private:
    explicit Stage(std::shared_ptr<Root> root) : root_(std::move(root)) {}

    std::shared_ptr<Root> root_;
};

}  // namespace ui
