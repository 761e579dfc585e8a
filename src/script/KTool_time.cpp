// KTool — time against the Unix epoch, without time-zone conversion.
#include "script/KTool.h"

#include <cmath>
#include <initializer_list>
#include <stdexcept>
#include <string>

namespace Base {
namespace {

constexpr std::int64_t kTicksPerMillisecond = 10'000;
constexpr std::int64_t kTicksPerSecond = 1'000 * kTicksPerMillisecond;
constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;
// 0001-01-01 00:00:00 and 9999-12-31 23:59:59.9999999, in ticks from the epoch.
constexpr std::int64_t kFirstTick = -621'355'968'000'000'000;
constexpr std::int64_t kLastTick = 2'534'023'007'999'999'999;

std::int64_t ticksOf(KTool::DateTime date) { return date.time_since_epoch().count(); }

[[noreturn]] void outsideDates(const char* function) {
    throw std::out_of_range(std::string(function) + ": the date lies outside the years 1 to 9999");
}

// `date` plus `amount` units of `ticksPerUnit` ticks, to the nearest tick.
// Whole units are counted exactly, so that whole seconds stay whole seconds
// at any distance from the epoch.
KTool::DateTime add(KTool::DateTime date, double amount, std::int64_t ticksPerUnit, const char* function) {
    // Also false for NaN; the bound keeps every sum below far from overflowing.
    if (!(std::abs(amount) <= static_cast<double>(kLastTick - kFirstTick) / static_cast<double>(ticksPerUnit)))
        outsideDates(function);
    const double whole = std::trunc(amount);
    const std::int64_t ticks = static_cast<std::int64_t>(whole) * ticksPerUnit +
                               std::llround((amount - whole) * static_cast<double>(ticksPerUnit));
    const std::int64_t sum = ticksOf(date) + ticks;
    if (sum < kFirstTick || sum > kLastTick) outsideDates(function);
    return KTool::DateTime(KTool::Ticks(sum));
}

// Ticks from `origin` to `now`; dates made outside the range of dates (only
// C++ callers can) are refused rather than overflowing.
std::int64_t span(KTool::DateTime origin, KTool::DateTime now, const char* function) {
    for (KTool::DateTime date : {origin, now})
        if (ticksOf(date) < kFirstTick || ticksOf(date) > kLastTick) outsideDates(function);
    return ticksOf(now) - ticksOf(origin);
}

}  // namespace

KTool::DateTime KTool::UtcNow() {
    return std::chrono::time_point_cast<Ticks>(std::chrono::system_clock::now());
}

double KTool::GetUtcMilliseconds() { return GetUtcMilliseconds(UtcNow()); }
double KTool::GetUtcMilliseconds(DateTime date) {
    return static_cast<double>(ticksOf(date)) / kTicksPerMillisecond;
}

double KTool::GetUtcSeconds() { return GetUtcSeconds(UtcNow()); }
double KTool::GetUtcSeconds(DateTime date) { return static_cast<double>(ticksOf(date)) / kTicksPerSecond; }

KTool::DateTime KTool::GetDateTimeByUtcMilliseconds(double utcTime, double zone) {
    constexpr const char* function = "GetDateTimeByUtcMilliseconds";
    return add(add(DateTime(), utcTime, kTicksPerMillisecond, function), zone, kTicksPerHour, function);
}

KTool::DateTime KTool::GetDateTimeByUtcSeconds(double unixTimeStamp, double zone) {
    constexpr const char* function = "GetDateTimeByUtcSeconds";
    return add(add(DateTime(), unixTimeStamp, kTicksPerSecond, function), zone, kTicksPerHour, function);
}

// Integer division truncates toward zero, so the parts of a negative span
// are the parts of the positive one, negated.
int KTool::GetUtcDay() { return GetUtcDay(UtcNow()); }
int KTool::GetUtcDay(DateTime date) { return static_cast<int>(ticksOf(date) / kTicksPerDay); }

int KTool::GetDeltaDay(DateTime origin) { return GetDeltaDay(origin, UtcNow()); }
int KTool::GetDeltaDay(DateTime origin, DateTime now) { return static_cast<int>(span(origin, now, "GetDeltaDay") / kTicksPerDay); }

int KTool::GetDeltaHours(DateTime origin) { return GetDeltaHours(origin, UtcNow()); }
int KTool::GetDeltaHours(DateTime origin, DateTime now) {
    return static_cast<int>(span(origin, now, "GetDeltaHours") / kTicksPerHour % 24);
}

int KTool::GetDeltaMinutes(DateTime origin) { return GetDeltaMinutes(origin, UtcNow()); }
int KTool::GetDeltaMinutes(DateTime origin, DateTime now) {
    return static_cast<int>(span(origin, now, "GetDeltaMinutes") / kTicksPerMinute % 60);
}

}  // namespace Base
