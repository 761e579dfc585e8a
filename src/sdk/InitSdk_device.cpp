// InitSdk_device — the two device queries: the Android API level and the
// soft keyboard's height.
#include "sdk/InitSdk.h"

#include <algorithm>

#include "base/BuildSettings.h"
#include "base/Console.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Root.h"
#include "sdk/CurrentActivity.h"

namespace KSFramework {
namespace {

// The UI root's height in UI units: the screen's height under the content
// scale set at boot (unscaled while none is set).
double uiRootHeight(const engine::Settings& settings) {
    const auto& scale = ui::Root::contentScale();
    const double width = settings.screenWidth;
    const double height = settings.screenHeight;
    if (!scale || width <= 0 || height <= 0) return height;
    const double byWidth = width / scale->designWidth;
    const double byHeight = height / scale->designHeight;
    switch (scale->match) {
    case ui::ScreenMatchMode::MatchWidth: return height / byWidth;
    case ui::ScreenMatchMode::MatchHeight: return scale->designHeight;
    case ui::ScreenMatchMode::MatchWidthOrHeight: return height / std::min(byWidth, byHeight);
    }
    return height;
}

}  // namespace

std::int32_t InitSdk::GetAndroidVersion() {
    java::Class version("android.os.Build$VERSION");
    return version.getStatic<std::int32_t>("SDK_INT");
}

std::int32_t InitSdk::GetKeyboardHeight() {
    banner("GetKeyboardHeight");
    // The handles release themselves however this ends.
    const java::Class player = Velkarion::SDK::PlayerClass();
    const java::Object current = player.getStatic<java::Object>("currentActivity");
    const java::Object view =
        current.get<java::Object>(BuildSettings::Get("PlayerFieldName")).call<java::Object>("getView");
    const java::Object rect = java::Class("android.graphics.Rect").construct();
    view.call("getWindowVisibleDisplayFrame", rect);
    const std::int32_t visible = rect.call<std::int32_t>("height");

    const engine::Settings& settings = engine::Engine::current().settings();
    const double rootHeight = uiRootHeight(settings);
    const std::int32_t screen = settings.screenHeight;
    base::Console::log("======================== Rct height " + std::to_string(visible) + "  root height " +
                         std::to_string(rootHeight) + "  display height " + std::to_string(screen) +
                         "  screen height " + std::to_string(screen));
    if (screen == 0) return 0;
    // 64-bit, so no product overflows; the result is cut to 32 bits.
    const std::int64_t covered = std::int64_t{screen} - visible;
    return static_cast<std::int32_t>(covered * static_cast<std::int64_t>(rootHeight) / screen);
}

}  // namespace KSFramework
