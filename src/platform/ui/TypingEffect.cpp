// TypingEffect — printing by UTF-8 sequences.
#include "platform/ui/TypingEffect.h"

#include <cmath>
#include <stdexcept>

#include "base/Utf8.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Timers.h"

namespace ui {

// Reveals a field's text step by step, keeping the full text and a byte offset of what is shown.
// Call start first: until then print and printAll do nothing to the field. The timer calls the
// same print as a manual step, so both can be mixed.
TypingEffect::TypingEffect(TextField* field) : field_(field) {
    if (!field) throw std::invalid_argument("a typing effect needs a text field");
}

TypingEffect::~TypingEffect() { stopTimer(); }

void TypingEffect::stopTimer() {
    if (timer_) Timers::remove(timer_);
    timer_ = 0;
}

void TypingEffect::start() {
    TextField* field = field_.get();
    if (!field) return;
    stopTimer();
    text_ = base::Utf8::lenient(field->text());
    shown_ = 0;
    typing_ = true;
    field->setText("");
}

bool TypingEffect::print() {
    TextField* field = field_.get();
    if (!typing_ || !field) return false;
    if (shown_ < text_.size()) {
        // The offset moves by whole sequences, so a two-byte character takes it from 0 to 2; the
        // minimum of 1 guarantees progress.
        shown_ += std::max<std::size_t>(base::Utf8::at(text_, shown_).length, 1);
        field->setText(text_.substr(0, shown_));
    }
    if (shown_ >= text_.size()) {
        typing_ = false;
        stopTimer();
    }
    return typing_;
}

void TypingEffect::printAll(double interval) {
    if (!std::isfinite(interval) || interval < 0)
        throw std::invalid_argument("a typing interval must be a finite number of seconds >= 0");
    stopTimer();
    if (!typing_) return;
    // The weak pointer keeps the timer from prolonging the effect's life. The effect must be owned
    // by a shared_ptr, or the lock fails and nothing is printed.
    const std::weak_ptr<TypingEffect> weak = weak_from_this();
    timer_ = Timers::add(interval, 0, [weak] {
        if (auto self = weak.lock()) self->print();
    });
}

void TypingEffect::cancel() {
    stopTimer();
    if (!typing_) return;
    typing_ = false;
    if (TextField* field = field_.get()) field->setText(text_);
}

}  // namespace ui
