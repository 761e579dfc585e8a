// Console — the listeners of each world's console, the lent consoles of
// worker threads, and the fallback.
#include "base/Console.h"

#include <atomic>
#include <cstdio>
#include <utility>

#include "base/World.h"
#include "base/WorldConsole.h"

namespace base {
namespace {

// Process-wide, so that a token of one world never names a listener of
// another.
std::atomic<std::size_t> nextToken{1};

std::size_t subscribeTo(WorldConsole& console, Console::Listener listener) {
    std::lock_guard lock(console.mutex);
    const std::size_t token = nextToken++;
    console.listeners.emplace(token, std::move(listener));
    return token;
}

// Waits for a write in progress on another thread, which holds the same mutex while it calls
// listeners. An unknown token erases nothing.
void unsubscribeFrom(WorldConsole& console, std::size_t token) {
    std::lock_guard lock(console.mutex);
    console.listeners.erase(token);
}

// One write per message, so that lines of several threads do not mix.
void writeToStandardError(std::string_view text) {
    std::string line(text);
    if (line.empty() || line.back() != '\n') line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

void WorldConsole::write(Severity severity, std::string_view text) {
    // Held through all the listener calls, which keeps them to one message at a time; a slow
    // listener therefore holds up every other writer.
    std::lock_guard lock(mutex);
    const ConsoleMessage message{severity, std::string(text)};
    for (auto& [token, listener] : listeners) listener(message);
}

// Later writes reach none of these listeners, and unsubscribing one afterwards finds nothing to
// erase.
void WorldConsole::close() {
    std::lock_guard lock(mutex);
    listeners.clear();
}

void Console::write(Severity severity, std::string_view text) {
    if (WorldConsole* console = WorldConsole::ofThisThread())
        console->write(severity, text);
    else
        writeToStandardError(text);
}

void Console::write(World& world, Severity severity, std::string_view text) { world.console().write(severity, text); }

std::size_t Console::subscribe(Listener listener) {
    return subscribeTo(World::current().console(), std::move(listener));
}

// Must run in the world that issued the token: elsewhere the erase matches nothing and the
// listener stays subscribed.
void Console::unsubscribe(std::size_t token) { unsubscribeFrom(World::current().console(), token); }

// console_ is declared before previous_, so it is already set when console_.get() is lent.
// previous_ lets scopes nest, provided they end in reverse order.
ConsoleScope::ConsoleScope(std::shared_ptr<WorldConsole> console) noexcept
    : console_(std::move(console)), previous_(std::exchange(WorldConsole::lent, console_.get())) {}

ConsoleScope::~ConsoleScope() { WorldConsole::lent = previous_; }

// token_ is declared last, so mutex_ and messages_ exist before the listener is registered and
// another thread can write to it.
ConsoleCapture::ConsoleCapture()
    : console_(World::current().sharedConsole()), token_(subscribeTo(*console_, [this](const ConsoleMessage& message) {
          std::lock_guard lock(mutex_);
          messages_.push_back(message);
      })) {}

// Uses the console it holds, not World::current(), so the world this thread runs by then does not
// matter.
ConsoleCapture::~ConsoleCapture() { unsubscribeFrom(*console_, token_); }

std::vector<ConsoleMessage> ConsoleCapture::messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
}

std::vector<ConsoleMessage> ConsoleCapture::matching(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    std::vector<ConsoleMessage> found;
    for (const auto& message : messages_)
        if (message.text.find(fragment) != std::string::npos) found.push_back(message);
    return found;
}

std::size_t ConsoleCapture::errors(std::string_view fragment) const {
    std::size_t found = 0;
    // An empty fragment is found in every text, so the default argument counts every recorded
    // error.
    for (const ConsoleMessage& message : matching(fragment)) found += message.severity == Severity::Error ? 1 : 0;
    return found;
}

void ConsoleCapture::clear() {
    std::lock_guard lock(mutex_);
    messages_.clear();
}

}  // namespace base
