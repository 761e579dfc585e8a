// Util — conversions of script values, random numbers, identifiers, Base64.
#include "util/Util.h"

#include "base/Log.h"
#include "base/World.h"

#include <locale.h>
#include <stdlib.h>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <string_view>

namespace KSFramework {
namespace {

// Covers space and the codes 9 to 13 (tab, line feed, vertical tab, form feed, carriage return) by
// plain comparison, so the answer does not depend on the process locale and a negative char is
// simply no space.
bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The result is a view into the caller's characters and must not outlive them. Text of nothing but
// white space comes back empty, which both parsers refuse as not a number.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Quotes the text as the script passed it, white space included. Being noreturn, it lets the
// parsers carry on after the call without a return of their own.
[[noreturn]] void notANumber(const char* member, const std::string& text, const char* kind) {
    throw std::invalid_argument(std::string(member) + ": \"" + text + "\" is not " + kind);
}

[[noreturn]] void outOfRange(const char* member, const std::string& value, const char* type) {
    throw std::out_of_range(std::string(member) + ": " + value + " is outside the range of " + type);
}

template <class T>
const char* integerTypeName() {
    return sizeof(T) == 4 ? "a 32-bit integer" : "a 64-bit integer";
}

// Decimal integer text: optional white space, one sign, digits, white space.
template <class T>
T parseInteger(const char* member, const std::string& text) {
    // A second sign, or white space between sign and digits, fails the digit check below: "+-5"
    // and "- 5" are refused, " -5 " is read as -5.
    std::string_view core = trimmed(text);
    bool negative = false;
    if (!core.empty() && (core.front() == '+' || core.front() == '-')) {
        negative = core.front() == '-';
        core.remove_prefix(1);
    }
    if (core.empty()) notANumber(member, text, "an integer");
    for (char c : core)
        if (!isDigit(c)) notANumber(member, text, "an integer");
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(core.data(), core.data() + core.size(), magnitude);
    // The negative side reaches one further than the positive: for 32 bits the limit is
    // 2147483647, or 2147483648 after a minus sign.
    const auto limit = static_cast<std::uint64_t>(std::numeric_limits<T>::max()) + (negative ? 1u : 0u);
    // Both tests are needed. When the digits exceed 64 bits, from_chars reports the error and
    // leaves magnitude at 0, which would pass the comparison with the limit.
    if (error == std::errc::result_out_of_range || magnitude > limit)
        outOfRange(member, "\"" + text + "\"", integerTypeName<T>());
    if (!negative) return static_cast<T>(magnitude);
    // The lowest value is returned directly because its magnitude, such as 2147483648 for 32 bits,
    // does not fit T and so cannot be negated there.
    return magnitude == limit ? std::numeric_limits<T>::min() : static_cast<T>(-static_cast<T>(magnitude));
}

template <class T>
T toInteger(const char* member, const lua::Value& o) {
    switch (o.type()) {
        case lua::Value::Type::Nil: return 0;
        case lua::Value::Type::Boolean: return o.asBoolean() ? 1 : 0;
        case lua::Value::Type::Integer: {
            const lua_Integer value = o.asInteger();
            // Compared before the cast, since narrowing first would wrap a large value into a
            // wrong but valid-looking one.
            if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max())
                outOfRange(member, std::to_string(value), integerTypeName<T>());
            return static_cast<T>(value);
        }
        case lua::Value::Type::Number: {
            // nearbyint rounds in the default mode: to nearest, halves to even.
            const double rounded = std::nearbyint(o.asNumber());
            const double bound = -static_cast<double>(std::numeric_limits<T>::min());  // 2^31 or 2^63, exact
            // The upper end is exclusive because the largest 64-bit integer has no exact double,
            // whereas 2^63 has. Written as a negated condition so that NaN, which fails every
            // comparison, is refused too instead of reaching the cast.
            if (!(rounded >= -bound && rounded < bound))
                outOfRange(member, LogArg(o.asNumber()).text(), integerTypeName<T>());
            return static_cast<T>(rounded);
        }
        case lua::Value::Type::String: return parseInteger<T>(member, o.asString());
        default:
            throw std::invalid_argument(std::string(member) + ": a value of type " + o.typeName() +
                                        " cannot be converted to a number");
    }
}

// The float nearest to `value` as IEEE narrowing rounds it, including the
// overflow to infinity that a plain cast leaves undefined.
float narrowToFloat(double value) {
    constexpr double largest = std::numeric_limits<float>::max();
    constexpr double overflowsAt = largest + 0x1p103;  // half a unit in the last place above the largest float
    const double magnitude = std::fabs(value);
    // NaN also takes this branch and stays NaN.
    if (!(magnitude > largest)) return static_cast<float>(value);
    // A value past the largest float but under the halfway point rounds back to the largest float;
    // from the halfway point on it becomes infinity. copysign restores the sign that fabs removed.
    return static_cast<float>(std::copysign(magnitude >= overflowsAt ? std::numeric_limits<double>::infinity() : largest, value));
}

// Decimal float text: white space, one sign, digits with "," groups in the
// whole part, a fraction, an exponent.  Rounded once, to float; beyond the
// float range it reads as infinity.
float parseFloat(const char* member, const std::string& text) {
    std::string_view core = trimmed(text);
    std::string clean;
    std::size_t i = 0;
    if (i < core.size() && (core[i] == '+' || core[i] == '-')) clean += core[i++];
    std::size_t digits = 0;
    // A comma is accepted only after a first digit and is dropped wherever it stands in the whole
    // part, so group lengths are not checked: "1,234" and "12,34" both read as 1234, while ",5" is
    // refused.
    for (; i < core.size() && (isDigit(core[i]) || (core[i] == ',' && digits > 0)); ++i)
        if (core[i] != ',') clean += core[i], ++digits;
    if (i < core.size() && core[i] == '.') {
        clean += core[i++];
        for (; i < core.size() && isDigit(core[i]); ++i) clean += core[i], ++digits;
    }
    // An exponent needs a digit before it, in the whole part or the fraction: ".5e1" reads as 5,
    // ".e1" is refused.
    if (digits > 0 && i < core.size() && (core[i] == 'e' || core[i] == 'E')) {
        clean += core[i++];
        if (i < core.size() && (core[i] == '+' || core[i] == '-')) clean += core[i++];
        std::size_t exponentDigits = 0;
        for (; i < core.size() && isDigit(core[i]); ++i) clean += core[i], ++exponentDigits;
        // Clearing the count makes the check below refuse an exponent without digits, such as "1e"
        // or "1e+".
        if (exponentDigits == 0) digits = 0;
    }
    // Anything left unread lands here as well, so "1.2.3", "0x10", "inf" and "nan" never reach
    // strtof_l.
    if (digits == 0 || i != core.size()) notANumber(member, text, "a number");
    // strtof_l in the C locale: the point is "." whatever the process locale.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    if (!cLocale) throw std::runtime_error(std::string(member) + ": the C locale is not available");
    return strtof_l(clean.c_str(), nullptr, cLocale);
}

float toFloat(const char* member, const lua::Value& o) {
    switch (o.type()) {
        case lua::Value::Type::Nil: return 0.0f;
        case lua::Value::Type::Boolean: return o.asBoolean() ? 1.0f : 0.0f;
        case lua::Value::Type::Integer: return static_cast<float>(o.asInteger());
        case lua::Value::Type::Number: return narrowToFloat(o.asNumber());
        case lua::Value::Type::String: return parseFloat(member, o.asString());
        default:
            throw std::invalid_argument(std::string(member) + ": a value of type " + o.typeName() +
                                        " cannot be converted to a number");
    }
}

// Rounds to `digits` decimal places, halves to even, by scaling: what the
// scaled double holds decides, so 2.675f (2.67499995...) gives 2.67.  Values
// of 10^16 and more have no decimals left to round.
double roundDecimals(double value, int digits) {
    // The negated test also sends infinity and NaN back unchanged.
    if (!(std::fabs(value) < 1e16)) return value;
    const double scale = std::pow(10.0, digits);
    return std::nearbyint(value * scale) / scale;
}

// The client world's random numbers, seeded once per world.
struct RandomBits {
    std::mt19937 bits{std::random_device{}()};
};

std::mt19937& generator() { return base::World::current().get<RandomBits>().bits; }

int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::int32_t Util::Int(const lua::Value& o) { return toInteger<std::int32_t>("Int", o); }

std::int64_t Util::Long(const lua::Value& o) { return toInteger<std::int64_t>("Long", o); }

float Util::Float(const lua::Value& o) { return narrowToFloat(roundDecimals(toFloat("Float", o), 2)); }

std::int32_t Util::Random(std::int32_t min, std::int32_t max) {
    if (min == max) return min;
    // The distribution includes both its ends, hence max - 1: Random(1, 5) draws 1 to 4. Since min
    // < max here, the subtraction cannot overflow.
    if (min < max) return std::uniform_int_distribution<std::int32_t>(min, max - 1)(generator());
    // Mirrored case: Random(5, 1) draws 2 to 5.
    return std::uniform_int_distribution<std::int32_t>(max + 1, min)(generator());
}

float Util::Random(float min, float max) {
    // Both ends included: the unit draw reaches 1 exactly.
    const double unit = static_cast<double>(generator()()) / static_cast<double>(std::mt19937::max());
    // The difference is taken in double, where two finite floats cannot overflow it. With max
    // below min the draw runs downward over the same interval.
    return narrowToFloat(min + (static_cast<double>(max) - min) * unit);
}

std::string Util::Uid(const std::string& uid) {
    const std::size_t last = uid.rfind('_');
    // "a_b_12" gives "12", and a text ending in "_" gives "".
    return last == std::string::npos ? uid : uid.substr(last + 1);
}

base::Bytes Util::FromBase64String(const std::string& str) {
    std::string symbols;
    symbols.reserve(str.size());
    for (char c : str)
        if (!isSpace(c)) symbols += c;
    auto malformed = [](const std::string& why) {
        return std::invalid_argument("FromBase64String: the text is not valid Base64: " + why);
    };
    if (symbols.size() % 4 != 0) throw malformed("its length without white space is not a multiple of 4");
    std::size_t padding = 0;
    while (padding < 2 && padding < symbols.size() && symbols[symbols.size() - 1 - padding] == '=') ++padding;
    base::Bytes out;
    out.reserve(symbols.size() / 4 * 3);
    std::uint32_t group = 0;
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        // Only the one or two trailing "=" count as zero digits; one anywhere else has no digit
        // value and is refused below.
        const bool pad = i >= symbols.size() - padding;
        const int digit = pad ? 0 : base64Digit(symbols[i]);
        if (digit < 0) throw malformed("it holds the character '" + std::string(1, symbols[i]) + "'");
        group = group << 6 | static_cast<std::uint32_t>(digit);
        if (i % 4 == 3) {
            const std::array<std::uint8_t, 3> bytes{static_cast<std::uint8_t>(group >> 16),
                                                    static_cast<std::uint8_t>(group >> 8),
                                                    static_cast<std::uint8_t>(group)};
            // Padding shortens the last group only: "TWE=" collects 0x4D6100 and keeps two bytes,
            // "Ma".
            const std::size_t keep = i == symbols.size() - 1 ? 3 - padding : 3;
            out.insert(out.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(keep));
            group = 0;
        }
    }
    return out;
}

}  // namespace KSFramework
