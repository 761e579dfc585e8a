// InputScript — the line parser.
#include "platform/ui/InputScript.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace ui {
namespace {

// Parses an input script line by line into steps and stops at the first bad line with an exception
// that names its number. The reader walks one line from left to right with a cursor all its
// methods share, so parse has to ask for the parts in written order: an optional frame, the
// action, its arguments, then the end. The reader holds a view of the line, so the text must
// outlive it.
class LineReader {
public:
    LineReader(std::string_view line, std::size_t number) : line_(line), number_(number) {}

    [[noreturn]] void fail(const std::string& what) const {
        throw std::invalid_argument("input line " + std::to_string(number_) + ": " + what);
    }
    void skipSpaces() {
        while (at_ < line_.size() && (line_[at_] == ' ' || line_[at_] == '\t')) ++at_;
    }
    bool atEnd() {
        skipSpaces();
        return at_ >= line_.size();
    }
    // Gives an empty view at the end of the line instead of failing, so callers have to test for a
    // missing word.
    std::string_view word() {
        skipSpaces();
        const std::size_t start = at_;
        while (at_ < line_.size() && line_[at_] != ' ' && line_[at_] != '\t') ++at_;
        return line_.substr(start, at_ - start);
    }
    std::string_view peekWord() {
        // Putting the cursor back lets parse tell "wait for" and a path from "wait 2" without
        // using up the number.
        const std::size_t start = at_;
        const std::string_view next = word();
        at_ = start;
        return next;
    }
    void expect(std::string_view wanted) {
        const std::string_view got = word();
        if (got != wanted) fail("expected \"" + std::string(wanted) + "\", found \"" + std::string(got) + "\"");
    }
    float number(const char* what) {
        const std::string_view text = word();
        float value = 0;
        const auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole word must be used: "12px" is refused although from_chars reads 12 from it. The
        // last test turns away "inf" and "nan", which from_chars accepts.
        if (text.empty() || error != std::errc() || rest != text.data() + text.size() || !std::isfinite(value))
            fail("\"" + std::string(text) + "\" is not a number for " + what);
        return value;
    }
    bool flag(const char* what) {
        const std::string_view text = word();
        if (text == "true") return true;
        if (text == "false") return false;
        fail("\"" + std::string(text) + "\" is not true or false for " + what);
    }
    std::string quoted() {
        skipSpaces();
        if (at_ >= line_.size() || line_[at_] != '"') fail("the text to type goes in double quotes");
        std::string text;
        for (++at_; at_ < line_.size(); ++at_) {
            char c = line_[at_];
            if (c == '"') {
                // Leaves the cursor behind the closing quote, where expect goes on reading.
                ++at_;
                return text;
            }
            if (c == '\\' && at_ + 1 < line_.size()) c = line_[++at_];
            text += c;
        }
        fail("the quoted text does not end");
    }

private:
    std::string_view line_;
    std::size_t number_;
    std::size_t at_ = 0;
};

}  // namespace

InputScript InputScript::parse(std::string_view text) {
    InputScript script;
    std::size_t number = 0;
    // The bound is inclusive, so the text after a final newline is read as one more, empty line.
    // For "a\n" start goes 0, 2, 3 and the loop ends.
    for (std::size_t start = 0; start <= text.size();) {
        // Without another newline find gives npos, the largest value, and min turns that into the
        // end of the text.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        // Files with CRLF line ends would otherwise carry the carriage return into the last word.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        LineReader reader(line, number);
        if (reader.atEnd()) continue;
        InputStep step;
        step.line = number;
        std::string_view action = reader.word();
        // Only a # opening the first word makes a comment; further along the line it is read as
        // ordinary text.
        if (action.starts_with('#')) continue;
        if (action == "frame") {
            const std::string_view count = reader.word();
            const auto [rest, error] = std::from_chars(count.data(), count.data() + count.size(), step.frame);
            // Frame 0 is refused because zero in step.frame means that the step has no frame.
            if (error != std::errc() || rest != count.data() + count.size() || step.frame == 0)
                reader.fail("\"" + std::string(count) + "\" is not a frame number (1 or more)");
            action = reader.word();
        }
        using Action = InputStep::Action;
        if (action == "tap") {
            step.action = Action::Tap;
            step.a = reader.number("x");
            step.b = reader.number("y");
        } else if (action == "focus" || action == "pause") {
            step.action = action == "focus" ? Action::Focus : Action::Pause;
            step.on = reader.flag(action == "focus" ? "focus" : "pause");
        } else if (action == "wait") {
            // A wait is measured from when its turn comes in file order, which a fixed frame would
            // contradict.
            if (step.frame != 0) reader.fail("a wait takes no frame: it follows the step before it");
            if (reader.peekWord() == "for") {
                reader.word();
                step.action = Action::WaitFor;
                step.path = std::string(reader.word());
                if (step.path.empty()) reader.fail("no UI path to wait for");
            } else {
                step.action = Action::Wait;
                step.a = reader.number("the seconds to wait");
                if (step.a < 0) reader.fail("a wait lasts 0 seconds or more");
            }
        } else if (action == "key") {
            step.action = Action::Key;
            step.text = std::string(reader.word());
            // Checking the name here stops a bad script before any of its steps has run.
            if (step.text != "escape") reader.fail("\"" + step.text + "\" is not a key (escape)");
        } else {
            if (action == "click") step.action = Action::Click;
            else if (action == "press") step.action = Action::Press;
            else if (action == "release") step.action = Action::Release;
            else if (action == "drag") step.action = Action::Drag;
            else if (action == "pinch") step.action = Action::Pinch;
            else if (action == "type") {
                step.action = Action::Type;
                // The text comes before the path in this form, so the path is left for the shared
                // code below to read.
                step.text = reader.quoted();
                reader.expect("into");
            } else {
                reader.fail("\"" + std::string(action) + "\" is not click, type, press, release, drag, pinch, tap, focus, pause, key or wait");
            }
            // A path is a single word: in "click A B" the B is left over and refused at the end of
            // the line.
            step.path = std::string(reader.word());
            if (step.path.empty()) reader.fail("no UI path");
            if (step.action == Action::Drag) {
                step.a = reader.number("dx");
                step.b = reader.number("dy");
            } else if (step.action == Action::Pinch) {
                step.a = reader.number("the scale");
                if (step.a <= 0) reader.fail("a pinch scales by a positive number");
            }
        }
        // Skips trailing blanks first, so only real text after the arguments is an error.
        if (!reader.atEnd()) reader.fail("unexpected text after the step");
        script.steps_.push_back(std::move(step));
    }
    return script;
}

}  // namespace ui
