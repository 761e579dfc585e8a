// Log — the host's levelled log: one writable threshold, one time-stamped
// line format, output to the console log at the matching severity.
//
// Messages are composite format strings: "{0}", "{1}" ... are replaced by the
// arguments' text forms.  A level below the threshold costs one comparison;
// nothing is formatted.  Errors always write, also to standard output, with
// the source location of the code that logged, and raise LogErrorEvent.
//
// Any thread may log.  The threshold is atomic; LogErrorEvent belongs to the
// main thread (the one that started the process): its subscribers are called
// there only.  An error logged on another thread (a socket completion) waits
// until the main thread next logs an error or calls DeliverPendingErrors,
// which the network manager does once per frame.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <source_location>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/LogLevel.h"

namespace KSFramework {

// One argument of a log line, already in its text form.
class LogArg {
public:
    LogArg(std::string_view text) : text_(text) {}
    LogArg(const std::string& text) : text_(text) {}
    LogArg(const char* text) : text_(text ? text : "") {}
    LogArg(bool value) : text_(value ? "True" : "False") {}
    template <class T>
        requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
    LogArg(T value) : text_(numberText(value)) {}

    const std::string& text() const { return text_; }

private:
    static std::string numberText(long long value);
    static std::string numberText(unsigned long long value);
    static std::string numberText(double value);
    template <class T>
    static std::string numberText(T value) {
        if constexpr (std::is_floating_point_v<T>) return numberText(static_cast<double>(value));
        else if constexpr (std::is_signed_v<T>) return numberText(static_cast<long long>(value));
        else return numberText(static_cast<unsigned long long>(value));
    }

    std::string text_;
};

// A format string with the source location of the line that wrote it.
struct LocatedText {
    template <class S>
        requires std::is_convertible_v<const S&, std::string_view>
    LocatedText(const S& text, std::source_location where = std::source_location::current())
        : text(text), where(where) {}

    std::string_view text;
    std::source_location where;
};

class Log {
public:
    // The threshold; lines of a lower level are not written.
    static inline std::atomic<::KSFramework::LogLevel> LogLevel{::KSFramework::LogLevel::Info};
    // Raised with the formatted message (no location) for every error line,
    // on the main thread.  Main thread only.
    static inline std::vector<std::function<void(const std::string&)>> LogErrorEvent;

    template <class... A>
    static void Debug(std::string_view log, const A&... args) {
        if (enabled(::KSFramework::LogLevel::Debug)) write(::KSFramework::LogLevel::Debug, log, {LogArg(args)...});
    }
    template <class... A>
    static void Info(std::string_view log, const A&... args) {
        if (enabled(::KSFramework::LogLevel::Info)) write(::KSFramework::LogLevel::Info, log, {LogArg(args)...});
    }
    template <class... A>
    static void Warning(std::string_view log, const A&... args) {
        if (enabled(::KSFramework::LogLevel::Warning)) write(::KSFramework::LogLevel::Warning, log, {LogArg(args)...});
    }
    template <class... A>
    static void Error(LocatedText err, const A&... args) {
        writeError("", err, {LogArg(args)...});
    }

    // "{0}"-style formatting; a placeholder without an argument, or any other
    // brace, stays as written, so outside text never breaks a log line.
    static std::string Format(std::string_view format, const std::vector<LogArg>& args);
    // The time-stamped line "[HH:mm:ss.ffff]message\n\n".
    static std::string Line(std::string_view message);

    // Raises LogErrorEvent for the errors logged on other threads since the
    // last call, oldest first.  Main thread only.
    static void DeliverPendingErrors();

    static bool enabled(::KSFramework::LogLevel level) {
        return static_cast<std::int32_t>(level) >=
               static_cast<std::int32_t>(LogLevel.load(std::memory_order_relaxed));
    }
    // The general emitter: formats and writes at the level's console severity.
    static void write(::KSFramework::LogLevel level, std::string_view log, const std::vector<LogArg>& args);
    // An error line with location; `prefix` goes before the formatted message.
    static void writeError(std::string_view prefix, const LocatedText& err, const std::vector<LogArg>& args);
};

}  // namespace KSFramework
