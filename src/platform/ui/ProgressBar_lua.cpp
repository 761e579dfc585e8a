// ProgressBar_lua — UI.ProgressBar and UI.Slider.
#include "platform/ui/ProgressBar.h"

#include "platform/lua/Class.h"
#include "platform/ui/Glue.h"
#include "platform/ui/Slider.h"

namespace ui {
namespace {

// Opens progress bars and sliders to scripts, with value going through setValue so that it is
// clamped and the bar redrawn.
double valueOf(const ProgressBar& bar) { return bar.value(); }
void setValueOf(ProgressBar& bar, double value) { bar.setValue(value); }
void addChange(Slider& slider, std::function<void()> listener) { slider.addChangeListener(std::move(listener)); }

}  // namespace

void registerProgressBarGlue(lua::Env& env) {
    // min and max are plain fields: writing one does not touch the bar until value is next set.
    lua::Class<ProgressBar>(env, "UI.ProgressBar")
        .base<Component>()
        .constructor<>()
        .field("min", &ProgressBar::min)
        .field("max", &ProgressBar::max)
        .property("value", &valueOf, &setValueOf);
    lua::Class<Slider>(env, "UI.Slider").base<ProgressBar>().constructor<>().method("AddChanged", &addChange);
}

}  // namespace ui
