// TypingEffect — a text field's text shown a character at a time: start()
// takes the text and empties the field, each print() shows one more
// character (a whole UTF-8 sequence), printAll shows one every `interval`
// seconds on the stage's timers until all is shown, and cancel() shows
// the rest at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Object.h"

namespace ui {

class TextField;

class TypingEffect : public std::enable_shared_from_this<TypingEffect> {
public:
    // Throws std::invalid_argument without a text field.
    explicit TypingEffect(TextField* field);
    ~TypingEffect();

    void start();
    // False once everything is shown (or the field is gone).
    bool print();
    // Throws std::invalid_argument for a negative or non-finite interval.
    void printAll(double interval);
    void cancel();
    bool typing() const noexcept { return typing_; }

private:
    void stopTimer();

    engine::Ref<TextField> field_;
    std::string text_;
    std::size_t shown_ = 0;
    std::uint64_t timer_ = 0;
    bool typing_ = false;
};

}  // namespace ui
