// Log — formatting, time stamps and the route to the console log.
#include "base/Log.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <ctime>
#include <iostream>
#include <mutex>

#include "base/Console.h"

namespace KSFramework {

std::string LogArg::numberText(long long value) { return std::to_string(value); }
std::string LogArg::numberText(unsigned long long value) { return std::to_string(value); }

std::string LogArg::numberText(double value) {
    // Shortest text that reads back as the same double.
    char buffer[32];
    // 0.25 prints as "0.2" at one digit, which reads back differently, then as "0.25" at two,
    // which matches. Seventeen digits are enough for every finite double; a NaN never compares
    // equal, so the loop runs out and the last text stays.
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
        if (std::strtod(buffer, nullptr) == value) break;
    }
    return buffer;
}

// One pass from left to right: inserted argument text is not scanned again, so braces in it stay
// as they are.
std::string Log::Format(std::string_view format, const std::vector<LogArg>& args) {
    std::string out;
    out.reserve(format.size());
    std::size_t i = 0;
    while (i < format.size()) {
        if (format[i] == '{') {
            const std::size_t close = format.find('}', i + 1);
            if (close != std::string_view::npos && close > i + 1) {
                const std::string_view digits = format.substr(i + 1, close - i - 1);
                // The limit of nine digits keeps std::stoul from overflowing; a longer number
                // stays as text.
                bool numeric = digits.size() <= 9;
                for (char c : digits) numeric = numeric && c >= '0' && c <= '9';
                if (numeric) {
                    const std::size_t index = std::stoul(std::string(digits));
                    if (index < args.size()) {
                        out += args[index].text();
                        i = close + 1;
                        continue;
                    }
                }
            }
        }
        // Only one character is taken, so a placeholder can still start inside a rejected one:
        // "{{0}" gives "{" followed by argument 0.
        out += format[i++];
    }
    return out;
}

std::string Log::Line(std::string_view message) {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // A fraction of .234567 s is 234567 microseconds, divided by 100 gives 2345, and prints as
    // ".2345".
    const auto tenThousandths = duration_cast<microseconds>(now.time_since_epoch()).count() % 1000000 / 100;
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d.%04d", local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(tenThousandths));
    std::string line;
    line.reserve(message.size() + 20);
    line += '[';
    line += stamp;
    line += ']';
    line += message;
    line += "\n\n";
    return line;
}

// The threshold is not tested here: emit does that before calling, and writeError skips it on
// purpose of always writing.
void Log::write(base::WorldConsole* console, ::KSFramework::LogLevel level, std::string_view log,
                const std::vector<LogArg>& args) {
    const std::string line = Line(args.empty() ? std::string(log) : Format(log, args));
    base::Severity severity = base::Severity::Log;
    // Trace goes out as a warning although it ranks below Debug; Debug and Info stay plain log
    // lines.
    switch (level) {
    case ::KSFramework::LogLevel::Error: severity = base::Severity::Error; break;
    case ::KSFramework::LogLevel::Warning:
    case ::KSFramework::LogLevel::Trace: severity = base::Severity::Warning; break;
    default: break;
    }
    if (console)
        console->write(severity, line);
    else
        base::Console::write(severity, line);
}

void Log::writeError(base::WorldConsole* console, std::string_view prefix, const LocatedText& err,
                     const std::vector<LogArg>& args) {
    std::string message(prefix);
    message += Format(err.text, args);
    // Built by concatenation: the message may itself hold braces.
    const std::string text = "[ERROR]" + message + "\n\n" + std::string(err.where.file) + ":" +
                             std::to_string(err.where.line) + "\t" + std::string(err.where.function);
    std::cout << text << std::endl;
    write(console, ::KSFramework::LogLevel::Error, text, {});
    if (!console) return;
    base::World* world = base::World::currentOrNull();
    // A thread that runs another world, or none, must not touch this world's subscriber list, so
    // the message is queued without its location.
    if (!world || &world->console() != console) {
        std::lock_guard lock(console->pendingMutex);
        console->pendingErrors.push_back(std::move(message));
        return;
    }
    // Errors queued earlier by other threads are raised ahead of this one.
    DeliverPendingErrors();
    raiseErrorEvent(*world, message);
}

void Log::DeliverPendingErrors() {
    base::World* world = base::World::currentOrNull();
    if (!world) return;
    std::vector<std::string> messages;
    {
        base::WorldConsole& console = world->console();
        std::lock_guard lock(console.pendingMutex);
        // The swap empties the queue under the lock, and the events run after its release: a
        // subscriber that logs an error comes back here and takes the same mutex.
        messages.swap(console.pendingErrors);
    }
    for (const std::string& message : messages) raiseErrorEvent(*world, message);
}

// The subscriber list has no lock, so this must run on the world's own thread. A subscriber added
// during the loop is first called for the next error.
void Log::raiseErrorEvent(base::World& world, const std::string& message) {
    // A copy: a subscriber may subscribe others.
    const std::vector<ErrorSubscriber> subscribers = world.get<State>().LogErrorEvent;
    for (const auto& subscriber : subscribers) subscriber(message);
}

}  // namespace KSFramework
