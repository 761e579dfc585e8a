// Log — the host's levelled log: one writable threshold per client world, one
// time-stamped line format, output to the world's console at the matching
// severity.
//
// Messages are composite format strings: "{0}", "{1}" ... are replaced by the
// arguments' text forms.  A level below the threshold costs one comparison;
// nothing is formatted.  Errors always write, also to standard output, with
// the source location of the code that logged, and raise LogErrorEvent.
//
// Lines go to the console of the world the logging thread runs.  A thread
// that works for a world without running it (a socket completion) names the
// world, or logs under a base::ConsoleScope: it reads that world's threshold
// (atomic) and writes into its console.  LogErrorEvent belongs to the
// world's own thread: an error logged on another thread waits until the
// world's thread next logs an error or calls DeliverPendingErrors, which the
// network manager does once per frame.  On a thread with no world's console,
// lines from Info up go to standard error.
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
#include "base/World.h"
#include "base/WorldConsole.h"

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

// Where an error line was written: file (without its directories), line
// and function.
struct LogPlace {
    std::string_view file;
    std::uint_least32_t line = 0;
    std::string_view function;
};

// A format string with the place of the line that wrote it: the host's
// source location, or a place a script gave.
struct LocatedText {
    template <class S>
        requires std::is_convertible_v<const S&, std::string_view>
    LocatedText(const S& text, std::source_location where = std::source_location::current())
        : text(text), where(placeOf(where)) {}
    LocatedText(std::string_view text, LogPlace where) : text(text), where(where) {}

    std::string_view text;
    LogPlace where;

private:
    static LogPlace placeOf(const std::source_location& where) {
        const std::string_view file = where.file_name();
        return {file.substr(file.find_last_of('/') + 1), where.line(), where.function_name()};
    }
};

class Log {
public:
    using ErrorSubscriber = std::function<void(const std::string&)>;

    // The threshold of the world this thread runs; lines of a lower level
    // are not written.
    static std::atomic<::KSFramework::LogLevel>& LogLevel() { return base::World::current().console().logLevel; }
    // Raised with the formatted message (no location) for every error line
    // of the world this thread runs, on this thread.
    static std::vector<ErrorSubscriber>& LogErrorEvent() { return base::World::current().get<State>().LogErrorEvent; }

    template <class... A>
    static void Debug(std::string_view log, const A&... args) {
        emit(base::WorldConsole::ofThisThread(), ::KSFramework::LogLevel::Debug, log, args...);
    }
    template <class... A>
    static void Info(std::string_view log, const A&... args) {
        emit(base::WorldConsole::ofThisThread(), ::KSFramework::LogLevel::Info, log, args...);
    }
    template <class... A>
    static void Warning(std::string_view log, const A&... args) {
        emit(base::WorldConsole::ofThisThread(), ::KSFramework::LogLevel::Warning, log, args...);
    }
    template <class... A>
    static void Error(LocatedText err, const A&... args) {
        writeError(base::WorldConsole::ofThisThread(), "", err, {LogArg(args)...});
    }

    // The same into `world`, from a thread that works for it; an error
    // reaches the world's LogErrorEvent on the world's own thread.
    template <class... A>
    static void Debug(base::World& world, std::string_view log, const A&... args) {
        emit(&world.console(), ::KSFramework::LogLevel::Debug, log, args...);
    }
    template <class... A>
    static void Info(base::World& world, std::string_view log, const A&... args) {
        emit(&world.console(), ::KSFramework::LogLevel::Info, log, args...);
    }
    template <class... A>
    static void Warning(base::World& world, std::string_view log, const A&... args) {
        emit(&world.console(), ::KSFramework::LogLevel::Warning, log, args...);
    }
    template <class... A>
    static void Error(base::World& world, LocatedText err, const A&... args) {
        writeError(&world.console(), "", err, {LogArg(args)...});
    }

    // "{0}"-style formatting; a placeholder without an argument, or any other
    // brace, stays as written, so outside text never breaks a log line.
    static std::string Format(std::string_view format, const std::vector<LogArg>& args);
    // The time-stamped line "[HH:mm:ss.ffff]message\n\n".
    static std::string Line(std::string_view message);

    // Raises LogErrorEvent for the errors logged into the world this thread
    // runs by other threads since the last call, oldest first.
    static void DeliverPendingErrors();

    // Whether the console (null: none, standard error) takes lines of that level.
    static bool enabled(const base::WorldConsole* console, ::KSFramework::LogLevel level) {
        const ::KSFramework::LogLevel threshold =
            console ? console->logLevel.load(std::memory_order_relaxed) : ::KSFramework::LogLevel::Info;
        return static_cast<std::int32_t>(level) >= static_cast<std::int32_t>(threshold);
    }
    static bool enabled(::KSFramework::LogLevel level) { return enabled(base::WorldConsole::ofThisThread(), level); }
    // The general emitter: formats and writes at the level's console
    // severity (a null console: standard error).
    static void write(base::WorldConsole* console, ::KSFramework::LogLevel level, std::string_view log,
                      const std::vector<LogArg>& args);
    static void write(::KSFramework::LogLevel level, std::string_view log, const std::vector<LogArg>& args) {
        write(base::WorldConsole::ofThisThread(), level, log, args);
    }
    // An error line with location; `prefix` goes before the formatted message.
    static void writeError(base::WorldConsole* console, std::string_view prefix, const LocatedText& err,
                           const std::vector<LogArg>& args);
    static void writeError(std::string_view prefix, const LocatedText& err, const std::vector<LogArg>& args) {
        writeError(base::WorldConsole::ofThisThread(), prefix, err, args);
    }

private:
    struct State {
        std::vector<ErrorSubscriber> LogErrorEvent;
    };

    template <class... A>
    static void emit(base::WorldConsole* console, ::KSFramework::LogLevel level, std::string_view log,
                     const A&... args) {
        if (enabled(console, level)) write(console, level, log, {LogArg(args)...});
    }
    static void raiseErrorEvent(base::World& world, const std::string& message);
};

}  // namespace KSFramework
