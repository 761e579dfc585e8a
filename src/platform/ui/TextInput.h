// TextInput — an editable text field: a selection (in code points), typing
// that replaces it, a prompt shown while empty, change listeners, and the
// one caret that every input of the client shares.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TextField.h"

namespace ui {

// The blinking caret of the input being edited; one for all inputs.
class Caret : public Object {
public:
    const char* kind() const override { return "caret"; }
};

class TextInput : public TextField {
public:
    using Listener = std::function<void()>;

    const char* kind() const override { return "input"; }

    void setText(const std::string& text) override;
    std::string promptText;

    std::size_t selectionStart() const noexcept { return selectionStart_; }
    std::size_t selectionLength() const noexcept { return selectionLength_; }
    // Clamped to the text; the caret goes to the selection's end.
    void setSelection(std::size_t start, std::size_t length);
    // Replaces the selection (inserts at the caret when nothing is
    // selected) and leaves the caret after the new text.  Throws
    // std::invalid_argument for text that is not UTF-8.
    void replaceSelection(const std::string& text);
    // What typing does: the whole text replaced, listeners told.
    void type(const std::string& text);

    void addChangeListener(Listener listener);

    void setup(const pugi::xml_node& element) override;

    // The shared caret, made on first use; null after disposeCaret.
    static std::shared_ptr<Caret> caret();
    static bool hasCaret();
    static void disposeCaret();

private:
    void changed();

    std::size_t selectionStart_ = 0;
    std::size_t selectionLength_ = 0;
    std::vector<Listener> listeners_;
};

}  // namespace ui
