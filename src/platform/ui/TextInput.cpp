// TextInput — selection editing and the shared caret.
#include "platform/ui/TextInput.h"

#include <algorithm>
#include <stdexcept>

#include "base/Utf8.h"
#include "base/World.h"
#include "platform/ui/Attributes.h"
#include "platform/ui/Listeners.h"

namespace ui {
namespace {

// Code points, counted by their first bytes (the text is well-formed).
std::size_t codePoints(std::string_view text) {
    std::size_t count = 0;
    // Bytes after the first in a UTF-8 sequence have the form 10xxxxxx, which the mask turns into
    // 0x80. For "aé", three bytes give a count of 2.
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// The byte offset of code point `index` (the size past the end).
std::size_t offsetOf(std::string_view text, std::size_t index) {
    // seen goes up only on first bytes, because && skips the right side for the others. In "aé!",
    // index 2 is found at byte 3.
    for (std::size_t at = 0, seen = 0; at < text.size(); ++at)
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80 && seen++ == index) return at;
    return text.size();
}

// The client's one caret.
struct SharedCaret {
    std::shared_ptr<Caret> caret;
};

std::shared_ptr<Caret>& sharedCaret() { return base::World::current().get<SharedCaret>().caret; }

}  // namespace

void TextInput::setText(const std::string& text) {
    TextField::setText(text);
    // Leaves the caret at the end with nothing selected; change listeners are not called.
    setSelection(codePoints(text), 0);
}

void TextInput::setSelection(std::size_t start, std::size_t length) {
    const std::size_t size = codePoints(TextField::text());
    selectionStart_ = std::min(start, size);
    // start is limited first, so this subtraction cannot wrap below zero. With 5 code points,
    // start 3 and length 9 select 2.
    selectionLength_ = std::min(length, size - selectionStart_);
}

void TextInput::replaceSelection(const std::string& inserted) {
    if (!base::Utf8::isValid(inserted)) throw std::invalid_argument("replaceSelection: the text is not UTF-8");
    std::string text = TextField::text();
    // Both offsets are taken before the text changes. Replacing the "é" in "aéb" (start 1, length
    // 1) with "xy" covers bytes 1 to 3, gives "axyb" and puts the caret at 3.
    const std::size_t from = offsetOf(text, selectionStart_);
    const std::size_t to = offsetOf(text, selectionStart_ + selectionLength_);
    text.replace(from, to - from, inserted);
    const std::size_t caretAt = selectionStart_ + codePoints(inserted);
    // The base version is called because this class's own setText would move the caret to the end.
    TextField::setText(text);
    selectionStart_ = caretAt;
    selectionLength_ = 0;
    changed();
}

void TextInput::type(const std::string& text) {
    if (!base::Utf8::isValid(text)) throw std::invalid_argument("typed text is not UTF-8");
    setText(text);
    changed();
}

void TextInput::addChangeListener(Listener listener) {
    if (listener) listeners_.push_back(std::move(listener));
}

void TextInput::changed() {
    callEach("A text input's change listener", listeners_);
}

void TextInput::setup(const pugi::xml_node& element) {
    TextField::setup(element);
    promptText = attributes::text(element, "prompt", promptText);
    // The base setup writes the text without calling setText, so the caret has to be placed here.
    setSelection(codePoints(TextField::text()), 0);
}

std::shared_ptr<Caret> TextInput::caret() {
    if (!sharedCaret()) sharedCaret() = std::make_shared<Caret>();
    return sharedCaret();
}

bool TextInput::hasCaret() { return sharedCaret() != nullptr; }

void TextInput::disposeCaret() {
    if (!sharedCaret()) return;
    // Others may still hold the caret, so it is disposed explicitly; the reset only drops this
    // reference, and the next caret() makes a new one.
    sharedCaret()->dispose();
    sharedCaret().reset();
}

}  // namespace ui
