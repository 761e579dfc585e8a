// KTool — numbers and bits, ranges written as text, and the number reading
// they share.
#include "script/KTool.h"

#include "base/Utf8.h"
#include "base/World.h"

#include <algorithm>
#include <charconv>
#include <cfloat>
#include <climits>
#include <cmath>
#include <initializer_list>
#include <random>
#include <stdexcept>
#include <string_view>

namespace Base {
namespace {

constexpr std::string_view kAsciiWhiteSpace = " \t\n\v\f\r";

std::string_view trimAscii(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kAsciiWhiteSpace);
    // Text of nothing but white space ends here; substr would throw std::out_of_range if it were
    // given npos as its start.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kAsciiWhiteSpace) - first + 1);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

[[noreturn]] void notANumber(std::string_view text) {
    throw std::invalid_argument("\"" + std::string(text) + "\" is not a number");
}

[[noreturn]] void numberOutOfRange(std::string_view text, const char* type) {
    throw std::out_of_range("\"" + std::string(text) + "\" is out of range for " + type);
}

// The base framework's text to 32-bit integer: empty text is 0; otherwise
// optional white space, an optional sign and decimal digits.
int toInt32(std::string_view text) {
    // Tested before trimming, so only truly empty text is 0; "  " is trimmed to nothing and throws
    // below.
    if (text.empty()) return 0;
    std::string_view rest = trimAscii(text);
    const bool negative = !rest.empty() && rest.front() == '-';
    // Takes off a single sign: "--5" then fails at the digit test, and a lone "+" at the empty
    // test.
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) rest.remove_prefix(1);
    if (rest.empty()) notANumber(text);
    long long magnitude = 0;
    for (char c : rest) {
        if (!isDigit(c)) notANumber(text);
        magnitude = magnitude * 10 + (c - '0');
        // The limit is one above INT_MAX so that "-2147483648" gets through. Testing after every
        // digit also keeps `magnitude` from overflowing, however long the text is.
        if (magnitude > 1LL + INT_MAX) numberOutOfRange(text, "a 32-bit integer");
    }
    const long long value = negative ? -magnitude : magnitude;
    // Catches positive 2147483648, which the loop lets pass for the sake of its negative twin.
    if (value > INT_MAX) numberOutOfRange(text, "a 32-bit integer");
    return static_cast<int>(value);
}

// The base framework's text to 32-bit float: empty text is 0; otherwise
// optional white space, an optional sign, digits that may be grouped with
// ",", an optional fraction and an optional exponent.
float toFloat(std::string_view text) {
    if (text.empty()) return 0.0f;
    const std::string_view rest = trimAscii(text);
    std::string plain;  // the number without its group separators, for from_chars
    std::size_t i = 0;
    if (i < rest.size() && (rest[i] == '-' || rest[i] == '+')) {
        // from_chars takes a leading "-" but no "+", so the plus is dropped here.
        if (rest[i] == '-') plain += '-';
        ++i;
    }
    const std::size_t integerStart = i;
    // A comma counts anywhere after the first digit, and group sizes are not checked: "1,234" and
    // "12,34" both read as 1234. Text starting with a comma has no integer digits and throws.
    for (; i < rest.size() && (isDigit(rest[i]) || (rest[i] == ',' && i > integerStart)); ++i)
        if (rest[i] != ',') plain += rest[i];
    bool digits = i > integerStart;
    if (i < rest.size() && rest[i] == '.') {
        plain += '.';
        const std::size_t fractionStart = ++i;
        for (; i < rest.size() && isDigit(rest[i]); ++i) plain += rest[i];
        // Digits on one side of the point are enough: "5." and ".5" are numbers, "." is not.
        digits = digits || i > fractionStart;
    }
    if (!digits) notANumber(text);
    if (i < rest.size() && (rest[i] == 'e' || rest[i] == 'E')) {
        plain += 'e';
        ++i;
        if (i < rest.size() && (rest[i] == '-' || rest[i] == '+')) plain += rest[i++];
        const std::size_t exponentStart = i;
        for (; i < rest.size() && isDigit(rest[i]); ++i) plain += rest[i];
        if (i == exponentStart) notANumber(text);
    }
    if (i != rest.size()) notANumber(text);
    double value = 0.0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // Read as a double and compared with FLT_MAX before narrowing, because converting a value
    // beyond float's range is undefined.
    if (error == std::errc::result_out_of_range || std::abs(value) > FLT_MAX) numberOutOfRange(text, "a float");
    if (error != std::errc() || end != plain.data() + plain.size()) notANumber(text);
    return static_cast<float>(value);
}

// The pieces of `text` between occurrences of any of the separators; empty
// pieces are kept, so "a--b" has three.
std::vector<std::string_view> split(std::string_view text, std::initializer_list<std::string_view> separators) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t matched = 0;
        for (std::string_view separator : separators)
            if (text.substr(i, separator.size()) == separator) matched = separator.size();
        // `matched` counts bytes, so a separator of several bytes is skipped whole. An empty
        // separator leaves it at 0 and never splits.
        if (matched == 0) {
            ++i;
            continue;
        }
        pieces.push_back(text.substr(start, i - start));
        i += matched;
        start = i;
    }
    // Runs for every input, so there is at least one piece, empty for empty text; callers rely on
    // this when they read pieces[0] unchecked.
    pieces.push_back(text.substr(start));
    return pieces;
}

// The client's own sequence of random numbers.
struct Random {
    std::mt19937 bits{std::random_device{}()};
};

// Every draw in this file advances this one generator, seeded once when the world's state is made.
std::mt19937& randomBits() { return base::World::current().get<Random>().bits; }

// Uniform between `a` and `b`, both included, in either order.
float randomBetween(float a, float b) {
    // Dividing by the generator's maximum gives 0 to 1 with both ends reachable, which is what
    // includes `b`. When `b` is below `a` the difference is negative and the result still lies
    // between them.
    const double unit = randomBits()() / static_cast<double>(std::mt19937::max());
    return static_cast<float>(a + (static_cast<double>(b) - a) * unit);
}

}  // namespace

// ---- Numbers and bits -----------------------------------------------------

std::uint32_t KTool::MakeDword(std::uint16_t high, std::uint16_t low) {
    // Widened before the shift, which would otherwise work on a signed int. High 1 and low 2 give
    // 0x00010002.
    return (static_cast<std::uint32_t>(high) << 16) | (low & 0xFFFFu);
}

std::uint16_t KTool::LoWord(std::uint32_t x) { return static_cast<std::uint16_t>(x & 0xFFFFu); }
std::uint16_t KTool::HiWord(std::uint32_t x) { return static_cast<std::uint16_t>((x >> 16) & 0xFFFFu); }

std::uint64_t KTool::MakeLong(std::uint32_t high, std::uint32_t low) {
    return (static_cast<std::uint64_t>(high) << 32) | low;
}

std::uint32_t KTool::HiInt(std::uint64_t l) { return static_cast<std::uint32_t>(l >> 32); }
std::uint32_t KTool::LowInt(std::uint64_t l) { return static_cast<std::uint32_t>(l & 0xFFFFFFFFu); }

int KTool::GetNearestPower2(int num) {
    if (num < 0) throw std::invalid_argument("GetNearestPower2: " + std::to_string(num) + " is negative");
    // Returned early because log2(0) is minus infinity.
    if (num == 0) return 0;
    // For 5, log2 is about 2.32, the ceiling is 3 and the result 8; for 8 it is exactly 3, so 8
    // stays 8.
    const float exponent = std::ceil(std::log2(static_cast<float>(num)));
    if (exponent > 30.0f)
        throw std::out_of_range("GetNearestPower2: the power of two for " + std::to_string(num) +
                                " does not fit an int");
    return static_cast<int>(std::exp2(exponent));
}

// num & (num - 1) clears the lowest set bit, so nothing remains of a power of two: 8 & 7 is 0, but
// 6 & 5 is 4. Testing the sign first also keeps num - 1 from overflowing at INT_MIN.
bool KTool::CheckPow2(int num) { return num > 0 && (num & (num - 1)) == 0; }

int KTool::GetGCD(int a, int b) {
    int larger = std::max(a, b);
    int smaller = std::min(a, b);
    // Keeps zero and negative values out of the loop: 12 and 0 give 12.
    if (smaller < 1) return larger;
    // For 18 and 12 the pair goes (18, 12), (12, 6), (6, 0), and 6 is returned.
    while (smaller != 0) {
        const int remainder = larger % smaller;
        larger = smaller;
        smaller = remainder;
    }
    return larger;
}

int KTool::IntLerp(int from, int to) {
    if (from < to) return from + 1;
    if (from > to) return from - 1;
    return from;
}

bool KTool::Probability(float chance) { return randomBetween(0.0f, 100.0f) <= chance; }

bool KTool::Probability(std::uint8_t chance) {
    // Draws whole numbers from 1, so a chance of 0 never succeeds and 100 or more always does.
    return std::uniform_int_distribution<int>(1, 100)(randomBits()) <= chance;
}

float KTool::GetNormalizedAngle(float a) {
    // fmod keeps the sign of `a`: -90 stays -90 and becomes 270, while 450 gives 90 directly.
    const float remainder = std::fmod(a, 360.0f);
    return remainder < 0.0f ? remainder + 360.0f : remainder;
}

// ---- Ranges written as text -----------------------------------------------

float KTool::GetWaveRandomNumber(const std::string& text) {
    if (text.empty()) return 0.0f;
    // Every "-" separates, so a minus sign is never read as part of a number here. "3-8" draws
    // between 3 and 8; pieces after the second are neither used nor checked.
    const auto pieces = split(text, {"-", "~"});
    if (pieces.size() == 1) return toFloat(pieces[0]);
    return randomBetween(toFloat(pieces[0]), toFloat(pieces[1]));
}

int KTool::GetWaveRandomNumberInt(const std::string& text) {
    // nearbyint rounds halves to even in the default rounding mode.
    const double rounded = std::nearbyint(static_cast<double>(GetWaveRandomNumber(text)));
    // Must precede the cast, which is undefined for a value no int can hold: "3000000000" is a
    // valid float but throws here.
    if (!(rounded >= INT_MIN && rounded <= INT_MAX)) numberOutOfRange(text, "a 32-bit integer");
    return static_cast<int>(rounded);
}

std::pair<float, float> KTool::ParseMinMaxNumber(const std::string& text) {
    const auto pieces = split(text, {"~", "-"});
    // A single number fills only the first place: "5" gives (5, 0), not (5, 5).
    return {toFloat(pieces[0]), pieces.size() > 1 ? toFloat(pieces[1]) : 0.0f};
}

bool KTool::IsBetweenWave(const std::string& text, int value) {
    if (text.empty()) return false;
    // Split at "~" alone, so bounds may be negative: "-5~5" holds -3. The bounds are not
    // reordered, and "8~3" therefore holds nothing.
    const auto pieces = split(text, {"~"});
    if (pieces.size() == 1) return toInt32(pieces[0]) == value;
    const int low = toInt32(pieces[0]);
    const int high = toInt32(pieces[1]);
    return low <= value && value <= high;
}

bool KTool::IsContains(const std::string& text, const std::string& value, const std::string& separator) {
    // Counts decoded characters, not bytes, so a non-ASCII separator is accepted. It comes before
    // the empty-text test, so a bad separator throws whatever `text` is.
    if (base::Utf8::decode(separator).size() != 1)
        throw std::invalid_argument("IsContains: the separator must be one character, got \"" + separator + "\"");
    if (text.empty()) return false;
    // Pieces are compared whole and untrimmed: "12,3" split at "," contains "12" but not "1", and
    // "a, b" does not contain "b".
    for (std::string_view piece : split(text, {separator}))
        if (piece == value) return true;
    return false;
}

}  // namespace Base
