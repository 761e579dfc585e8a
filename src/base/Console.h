// Console — the process console log: every message of the process, at one of
// three severities.  Subscribers see every message as it is written (a log
// console window, the program's output); ConsoleCapture records them for
// tests.  Messages may come from any thread; subscribers are called on the
// thread that wrote, one message at a time.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace base {

enum class Severity { Log, Warning, Error };

struct ConsoleMessage {
    Severity severity;
    std::string text;
};

class Console {
public:
    using Listener = std::function<void(const ConsoleMessage&)>;

    static void log(std::string_view text) { write(Severity::Log, text); }
    static void warning(std::string_view text) { write(Severity::Warning, text); }
    static void error(std::string_view text) { write(Severity::Error, text); }
    static void write(Severity severity, std::string_view text);

    // Returns a token for unsubscribe().  A listener must not write to the
    // console itself.
    static std::size_t subscribe(Listener listener);
    static void unsubscribe(std::size_t token);
};

// Records every console message written while it lives.
class ConsoleCapture {
public:
    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    std::vector<ConsoleMessage> messages() const;
    // Messages whose text contains the fragment.
    std::vector<ConsoleMessage> matching(std::string_view fragment) const;
    std::size_t count(std::string_view fragment) const { return matching(fragment).size(); }
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<ConsoleMessage> messages_;
    std::size_t token_;
};

}  // namespace base
