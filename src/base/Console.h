// Console — a client world's console log: every message of the world, at one
// of three severities.  Subscribers see the messages of their own world as
// they are written (a log console window, the program's output);
// ConsoleCapture records them for tests.
//
// A message goes to the world the writing thread runs.  A thread that works
// for a world without running it (a socket completion) names the world, or
// writes under a ConsoleScope over the console it carries.  Subscribers are
// called on the thread that wrote, one message at a time.  A message written
// on a thread that has neither has no subscribers to reach: it goes to
// standard error.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace base {

class World;
struct WorldConsole;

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
    // Into `world`, from any thread while the world lives.
    static void write(World& world, Severity severity, std::string_view text);

    // Subscribes to the console of the world this thread runs.  Returns a
    // token for unsubscribe().  A listener must not write to the console
    // itself.
    static std::size_t subscribe(Listener listener);
    static void unsubscribe(std::size_t token);
};

// Lends a world's console to a thread that runs no world, while it lives:
// the Console and Log lines of the thread go there.  For a completion on a
// worker shared by all worlds, with the console taken from the world that
// started the work (World::sharedConsole()).
class ConsoleScope {
public:
    explicit ConsoleScope(std::shared_ptr<WorldConsole> console) noexcept;
    ~ConsoleScope();
    ConsoleScope(const ConsoleScope&) = delete;
    ConsoleScope& operator=(const ConsoleScope&) = delete;

private:
    std::shared_ptr<WorldConsole> console_;
    WorldConsole* previous_;
};

// Records every message written to the console of the world this thread
// runs, while it lives (and the world does).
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
    // Errors whose text contains the fragment.
    std::size_t errors(std::string_view fragment = {}) const;
    void clear();

private:
    const std::shared_ptr<WorldConsole> console_;
    mutable std::mutex mutex_;
    std::vector<ConsoleMessage> messages_;
    std::size_t token_;
};

}  // namespace base
