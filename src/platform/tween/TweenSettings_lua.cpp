// TweenSettings_lua — Engine.TweenSettings.
#include "platform/tween/TweenSettings.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/lua/Class.h"
#include "platform/tween/Glue.h"

namespace tween {
namespace {

// Gives scripts the defaults for new tweens as plain fields, and the shared time scale as a
// property whose setter checks it.
double timeScaleOf() { return TweenSettings::state().timeScale; }
// The check comes before the store, so a refused value leaves the old scale in force. 0 is
// accepted and holds every tween still.
void setTimeScale(double scale) {
    if (!std::isfinite(scale) || scale < 0)
        throw std::invalid_argument("the tweens' time scale must be a finite number >= 0, not " + std::to_string(scale));
    TweenSettings::state().timeScale = scale;
}

}  // namespace

void registerTweenSettingsGlue(lua::Env& env) {
    lua::Class<TweenSettings>(env, "Engine.TweenSettings")
        .staticField("defaultEase", &TweenSettings::State::defaultEase)
        .staticField("defaultLoopType", &TweenSettings::State::defaultLoopType)
        .staticField("defaultAutoKill", &TweenSettings::State::defaultAutoKill)
        .staticProperty("timeScale", &timeScaleOf, &setTimeScale)
        .staticMethod("Reset", &TweenSettings::reset);
}

}  // namespace tween
