// Console — process-wide list of listeners behind one lock.
#include "base/Console.h"

#include <map>

namespace base {
namespace {

// Hands each written message to the registered listeners in token order, which is the order they
// subscribed. The one lock is held while listeners run, so writers on other threads wait, and
// unsubscribe from another thread returns only once no listener is running. ConsoleCapture is such
// a listener, storing copies under its own mutex.
struct Listeners {
    std::recursive_mutex mutex;  // a listener may subscribe or unsubscribe others
    std::map<std::size_t, Console::Listener> byToken;
    std::size_t next = 1;
};

Listeners& listeners() {
    static Listeners instance;
    return instance;
}

}  // namespace

void Console::write(Severity severity, std::string_view text) {
    auto& all = listeners();
    std::lock_guard lock(all.mutex);
    const ConsoleMessage message{severity, std::string(text)};
    for (auto& [token, listener] : all.byToken) listener(message);
}

std::size_t Console::subscribe(Listener listener) {
    auto& all = listeners();
    std::lock_guard lock(all.mutex);
    const std::size_t token = all.next++;
    all.byToken.emplace(token, std::move(listener));
    return token;
}

void Console::unsubscribe(std::size_t token) {
    auto& all = listeners();
    std::lock_guard lock(all.mutex);
    all.byToken.erase(token);
}

// token_ is declared last, so the mutex and the list already exist when the first message can
// arrive.
ConsoleCapture::ConsoleCapture()
    : token_(Console::subscribe([this](const ConsoleMessage& message) {
          std::lock_guard lock(mutex_);
          messages_.push_back(message);
      })) {}

// Unsubscribes before the members are destroyed, because the listener holds `this`.
ConsoleCapture::~ConsoleCapture() { Console::unsubscribe(token_); }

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

void ConsoleCapture::clear() {
    std::lock_guard lock(mutex_);
    messages_.clear();
}

}  // namespace base
