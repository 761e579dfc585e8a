// Log — formatting, time stamps and the route to the console log.
#include "base/Log.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <ctime>
#include <iostream>
#include <mutex>
#include <thread>

#include "base/Console.h"

namespace KSFramework {
namespace {

// Static initialisation runs on the thread that starts the process.
const std::thread::id mainThread = std::this_thread::get_id();

// Errors logged off the main thread wait here, in the order they were logged, until
// DeliverPendingErrors runs on the main thread.
struct PendingErrors {
    std::mutex mutex;
    std::vector<std::string> messages;
};

PendingErrors& pendingErrors() {
    static PendingErrors pending;
    return pending;
}

void raiseErrorEvent(const std::string& message) {
    for (const auto& subscriber : Log::LogErrorEvent) subscriber(message);
}

}  // namespace

std::string LogArg::numberText(long long value) { return std::to_string(value); }
std::string LogArg::numberText(unsigned long long value) { return std::to_string(value); }

std::string LogArg::numberText(double value) {
    // Shortest text that reads back as the same double.
    char buffer[32];
    // 0.1 stops at one digit, 2.5 at two; 17 significant digits are enough for any finite double.
    // NaN equals nothing, so it runs through every precision and keeps the last text.
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
        if (std::strtod(buffer, nullptr) == value) break;
    }
    return buffer;
}

// One pass from left to right; inserted argument text is not scanned again, so braces inside an
// argument stay as they are. With the single argument 3, "{0} of {1}" becomes "3 of {1}".
std::string Log::Format(std::string_view format, const std::vector<LogArg>& args) {
    std::string out;
    out.reserve(format.size());
    std::size_t i = 0;
    while (i < format.size()) {
        if (format[i] == '{') {
            const std::size_t close = format.find('}', i + 1);
            // Leaves "{}" as written, since there is no index between the braces.
            if (close != std::string_view::npos && close > i + 1) {
                const std::string_view digits = format.substr(i + 1, close - i - 1);
                bool numeric = digits.size() <= 9;
                for (char c : digits) numeric = numeric && c >= '0' && c <= '9';
                if (numeric) {
                    // The limit of nine digits keeps the value at 999999999 or less, so stoul
                    // cannot overflow.
                    const std::size_t index = std::stoul(std::string(digits));
                    if (index < args.size()) {
                        out += args[index].text();
                        i = close + 1;
                        continue;
                    }
                }
            }
        }
        // Copies only one character even after a failed placeholder, so the scan resumes just
        // behind the brace: "{{0}" with the argument a gives "{a".
        out += format[i++];
    }
    return out;
}

std::string Log::Line(std::string_view message) {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // The fraction of the second in four digits: 345678 microseconds become 3456.
    const auto tenThousandths = duration_cast<microseconds>(now.time_since_epoch()).count() % 1000000 / 100;
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d.%04d", local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(tenThousandths));
    std::string line;
    // The stamp, its brackets and the two line ends add 17 characters.
    line.reserve(message.size() + 20);
    line += '[';
    line += stamp;
    line += ']';
    line += message;
    line += "\n\n";
    return line;
}

// Does not test the threshold; Debug, Info and Warning do that before calling, and errors skip the
// test.
void Log::write(::KSFramework::LogLevel level, std::string_view log, const std::vector<LogArg>& args) {
    const std::string line = Line(args.empty() ? std::string(log) : Format(log, args));
    switch (level) {
    case ::KSFramework::LogLevel::Error: base::Console::error(line); break;
    case ::KSFramework::LogLevel::Warning:
    case ::KSFramework::LogLevel::Trace: base::Console::warning(line); break;
    default: base::Console::log(line); break;
    }
}

void Log::writeError(std::string_view prefix, const LocatedText& err, const std::vector<LogArg>& args) {
    std::string message(prefix);
    message += Format(err.text, args);
    // Built by concatenation: the message may itself hold braces.
    const std::string file = err.where.file_name();
    // Keeps only the file name of the path. Without a slash find_last_of returns npos, and adding
    // 1 wraps to 0, so the whole name is kept.
    const std::string text = "[ERROR]" + message + "\n\n" + file.substr(file.find_last_of('/') + 1) + ":" +
                             std::to_string(err.where.line()) + "\t" + err.where.function_name();
    std::cout << text << std::endl;
    // Passes no arguments, so the finished text is not formatted a second time.
    write(::KSFramework::LogLevel::Error, text, {});
    if (std::this_thread::get_id() != mainThread) {
        PendingErrors& pending = pendingErrors();
        std::lock_guard lock(pending.mutex);
        pending.messages.push_back(std::move(message));
        return;
    }
    // Older errors from other threads go out first, so subscribers get them before this one.
    DeliverPendingErrors();
    raiseErrorEvent(message);
}

void Log::DeliverPendingErrors() {
    std::vector<std::string> messages;
    {
        PendingErrors& pending = pendingErrors();
        std::lock_guard lock(pending.mutex);
        // Takes the list out under the lock and calls subscribers after releasing it. A subscriber
        // that logs an error comes back into this method, which would deadlock on the held mutex.
        messages.swap(pending.messages);
    }
    for (const std::string& message : messages) raiseErrorEvent(message);
}

}  // namespace KSFramework
