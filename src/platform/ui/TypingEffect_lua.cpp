// TypingEffect_lua — UI.TypingEffect(textField).
#include "platform/ui/TypingEffect.h"

#include "platform/lua/Class.h"
#include "platform/ui/Glue.h"
#include "platform/ui/TextField.h"

namespace ui {
namespace {

// Lets scripts create and drive a typing effect on a text field. make returns the effect in a
// shared_ptr wrapped in lua::Owned, the registered methods act on that object, and typing is a
// property with a getter and no setter.
lua::Owned<TypingEffect> make(TextField* field) { return {std::make_shared<TypingEffect>(field)}; }
bool typingOf(const TypingEffect& effect) { return effect.typing(); }

}  // namespace

void registerTypingEffectGlue(lua::Env& env) {
    lua::Class<TypingEffect>(env, "UI.TypingEffect")
        .constructor(&make)
        .method("Start", &TypingEffect::start)
        .method("Print", &TypingEffect::print)
        .method("PrintAll", &TypingEffect::printAll)
        .method("Cancel", &TypingEffect::cancel)
        .property("typing", &typingOf);
}

}  // namespace ui
