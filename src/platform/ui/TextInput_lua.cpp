// TextInput_lua — UI.TextInput.
#include "platform/ui/TextInput.h"

#include "platform/lua/Class.h"
#include "platform/ui/Glue.h"

namespace ui {
namespace {

// Lets Lua scripts read and change the selection of a text input, through small adapters that turn
// its unsigned sizes into ints and back, bound beside members of the class itself on top of the
// TextField binding.
int selectionStartOf(const TextInput& input) { return static_cast<int>(input.selectionStart()); }
int selectionLengthOf(const TextInput& input) { return static_cast<int>(input.selectionLength()); }
// Negative arguments become 0 before the cast, because -1 as std::size_t would be a huge number;
// the upper end is left to the clamping in the class.
void setSelection(TextInput& input, int start, int length) {
    input.setSelection(static_cast<std::size_t>(start < 0 ? 0 : start), static_cast<std::size_t>(length < 0 ? 0 : length));
}
void addChange(TextInput& input, std::function<void()> listener) { input.addChangeListener(std::move(listener)); }

}  // namespace

void registerTextInputGlue(lua::Env& env) {
    lua::Class<TextInput>(env, "UI.TextInput")
        .base<TextField>()
        .constructor<>()
        .field("promptText", &TextInput::promptText)
        .property("selectionStart", &selectionStartOf)
        .property("selectionLength", &selectionLengthOf)
        .method("SetSelection", &setSelection)
        .method("ReplaceSelection", &TextInput::replaceSelection)
        .method("AddChanged", &addChange)
        .staticMethod("HasCaret", &TextInput::hasCaret)
        .staticMethod("DisposeCaret", &TextInput::disposeCaret);
}

}  // namespace ui
