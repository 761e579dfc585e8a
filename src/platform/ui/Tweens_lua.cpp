// Tweens_lua — UI.Tweens, UI.Tweener and UI.EaseType (the tweening
// library's curves).
#include "platform/ui/Tweens.h"

#include "platform/lua/Class.h"
#include "platform/lua/Enum.h"
#include "platform/ui/Glue.h"

namespace ui {
namespace {

std::shared_ptr<ValueTween> onUpdate(ValueTween& tweener, std::function<void(float)> listener) {
    return tweener.onUpdate(std::move(listener));
}
std::shared_ptr<ValueTween> onComplete(ValueTween& tweener, std::function<void()> listener) {
    return tweener.onComplete(std::move(listener));
}
float valueOf(const ValueTween& tweener) { return tweener.value(); }
bool runningOf(const ValueTween& tweener) { return tweener.running(); }
int runningCount() { return static_cast<int>(Tweens::running()); }

}  // namespace

void registerTweensGlue(lua::Env& env) {
    lua::Enum<tween::Ease> ease(env, "UI.EaseType");
    for (const tween::EaseName& named : tween::kEaseNames) ease.value(named.name, named.ease);
    lua::Class<ValueTween>(env, "UI.Tweener")
        .method("SetEase", &ValueTween::setEase)
        .method("OnUpdate", &onUpdate)
        .method("OnComplete", &onComplete)
        .method("Kill", &ValueTween::kill)
        .property("value", &valueOf)
        .property("running", &runningOf);
    lua::Class<Tweens>(env, "UI.Tweens")
        .staticMethod("To", &Tweens::to)
        .staticMethod("Update", &Tweens::update)
        .staticMethod("Clean", &Tweens::clean)
        .staticProperty("Running", &runningCount);
}

}  // namespace ui
