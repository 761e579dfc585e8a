// TextInput — selection editing and the shared caret.
#include "ui/TextInput.h"

#include <algorithm>
#include <stdexcept>

#include "ui/Attributes.h"
#include "ui/Utf8.h"

namespace ui {
namespace {

std::shared_ptr<Caret>& sharedCaret() {
    static std::shared_ptr<Caret> caret;
    return caret;
}

}  // namespace

void TextInput::setText(const std::string& text) {
    TextField::setText(text);
    setSelection(utf8::length(text), 0);
}

void TextInput::setSelection(std::size_t start, std::size_t length) {
    const std::size_t size = utf8::length(TextField::text());
    selectionStart_ = std::min(start, size);
    selectionLength_ = std::min(length, size - selectionStart_);
}

void TextInput::replaceSelection(const std::string& inserted) {
    if (!utf8::valid(inserted)) throw std::invalid_argument("replaceSelection: the text is not UTF-8");
    std::string text = TextField::text();
    const std::size_t from = utf8::offset(text, selectionStart_);
    const std::size_t to = utf8::offset(text, selectionStart_ + selectionLength_);
    text.replace(from, to - from, inserted);
    const std::size_t caretAt = selectionStart_ + utf8::length(inserted);
    TextField::setText(text);
    selectionStart_ = caretAt;
    selectionLength_ = 0;
    changed();
}

void TextInput::type(const std::string& text) {
    if (!utf8::valid(text)) throw std::invalid_argument("typed text is not UTF-8");
    setText(text);
    changed();
}

void TextInput::addChangeListener(Listener listener) {
    if (listener) listeners_.push_back(std::move(listener));
}

void TextInput::changed() {
    const std::vector<Listener> listeners = listeners_;
    for (const Listener& listener : listeners) listener();
}

void TextInput::setup(const pugi::xml_node& element) {
    TextField::setup(element);
    promptText = attributes::text(element, "prompt", promptText);
    setSelection(utf8::length(TextField::text()), 0);
}

std::shared_ptr<Caret> TextInput::caret() {
    if (!sharedCaret()) sharedCaret() = std::make_shared<Caret>();
    return sharedCaret();
}

bool TextInput::hasCaret() { return sharedCaret() != nullptr; }

void TextInput::disposeCaret() {
    if (!sharedCaret()) return;
    sharedCaret()->dispose();
    sharedCaret().reset();
}

}  // namespace ui
