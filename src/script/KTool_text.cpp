// KTool — display formatting of numbers and durations, text functions and
// placeholder formatting.
#include "script/KTool.h"

#include "base/BuildSettings.h"
#include "base/Log.h"
#include "base/Text.h"
#include "base/Utf8.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <string_view>

// Match runs on UTF-32, one code unit per character.
#define PCRE2_CODE_UNIT_WIDTH 32
#include <pcre2.h>

namespace Base {
namespace {

// Formats numbers, durations and text for display, and runs regular expressions under bounds taken
// from the build settings. Numbers are first rounded to a plain digit string, which the separator
// then shapes. Text that needs character-wise work is decoded from UTF-8 to UTF-32, changed and
// encoded again. Match follows the same path and hands the decoded buffers to PCRE2 by pointer
// cast, which is why the two character types must have the same size.
static_assert(sizeof(PCRE2_UCHAR) == sizeof(char32_t));

// The decimal digits of round(|value| × 10^decimals), rounded half away from
// zero from the value's first 15 significant digits, without leading zeros
// ("" for zero).
std::string scaledDigits(double value, int decimals) {
    char scientific[32];
    std::snprintf(scientific, sizeof scientific, "%.14e", std::fabs(value));  // "d.dddddddddddddde±x"
    // Index 1 is the point and index 16 the 'e', so the exponent starts at 17. 1234.5 gives the
    // digits "123450000000000" and the exponent 3.
    std::string digits = std::string(1, scientific[0]) + std::string(scientific + 2, 14);
    const int exponent = std::atoi(scientific + 17);
    // |value| = digits × 10^(exponent − 14).
    const int shift = exponent - 14 + decimals;
    if (shift >= 0) {
        digits.append(static_cast<std::size_t>(shift), '0');
    } else {
        // For 1234.5 without decimals the shift is 3 - 14 = -11: eleven digits go, the first of
        // them is '5', and "1234" rounds up to "1235".
        const auto dropped = static_cast<std::size_t>(-shift);
        // Dropping exactly 15 digits can still round up: 0.5 without decimals loses them all and
        // becomes "1". Dropping more means the value is below a tenth of the last place, which
        // rounds to nothing.
        const bool roundUp = dropped <= digits.size() && digits[digits.size() - dropped] >= '5';
        digits.resize(digits.size() - std::min(dropped, digits.size()));
        if (roundUp) {
            // The carry turns trailing nines into zeros. 9.9996 with three decimals keeps "9999",
            // which becomes "0000" and then gets a '1' in front: "10000", read as 10.000.
            std::size_t i = digits.size();
            while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
            if (i == 0) digits.insert(digits.begin(), '1');
            else ++digits[i - 1];
        }
    }
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? std::string() : digits.substr(first);
}

std::string groupThousands(const std::string& digits) {
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the count of digits from there to the end is a multiple
        // of three: "1234567" gets one at index 1 (six left) and at index 4 (three left). The test
        // for i > 0 keeps "123" from starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// ---- Match's regular expressions --------------------------------------------

struct Pcre2Free {
    // The pointer type picks the overload, so one deleter serves each of the PCRE2 types held
    // here.
    void operator()(pcre2_code* p) const { pcre2_code_free(p); }
    void operator()(pcre2_compile_context* p) const { pcre2_compile_context_free(p); }
    void operator()(pcre2_match_context* p) const { pcre2_match_context_free(p); }
    void operator()(pcre2_match_data* p) const { pcre2_match_data_free(p); }
};
template <class T>
using Pcre2Ptr = std::unique_ptr<T, Pcre2Free>;

// For PCRE2's create functions, where null means that memory ran out. The result of pcre2_compile
// does not go through here, because its null comes with an error code that compilePattern reports.
template <class T>
Pcre2Ptr<T> owned(T* made) {
    if (!made) throw std::bad_alloc();
    return Pcre2Ptr<T>(made);
}

std::string pcre2Message(int code) {
    PCRE2_UCHAR text[256] = {};
    const int length = pcre2_get_error_message(code, text, std::size(text));
    // A cut message (PCRE2_ERROR_NOMEMORY) is still terminated.
    const std::u32string_view message(reinterpret_cast<const char32_t*>(text));
    return base::Utf8::encode(length < 0 ? message : message.substr(0, static_cast<std::size_t>(length)));
}

// What a build may bound one Match by, against patterns and subjects that
// would otherwise take the stack, minutes or all memory.
struct MatchBounds {
    // Compared with the decoded pattern, so it counts characters, not UTF-8 bytes.
    std::uint64_t patternCharacters;
    std::uint32_t steps;      // match() loop rounds at one start position
    std::uint32_t depth;      // nested backtracking points
    std::uint64_t heapBytes;  // the backtracking frames
};

// A bound setting (BuildSettings::GetBound) that must also fit PCRE2's limit.
std::uint64_t boundSetting(std::string_view key, std::uint64_t most) {
    const std::uint64_t value = KSFramework::BuildSettings::GetBound(key);
    if (value > most)
        throw std::invalid_argument("build setting " + base::quoted(key) + " must be a whole number from 1 to " +
                                    std::to_string(most) + ", not " +
                                    base::quoted(KSFramework::BuildSettings::Get(key)));
    return value;
}

MatchBounds matchBounds() {
    // With this cap the casts to 32 bits below lose nothing. The heap bound may be 1024 times
    // larger, since Match divides it by 1024 before passing it on.
    constexpr std::uint64_t most = std::numeric_limits<std::uint32_t>::max();
    return {
        boundSetting("MaxMatchPatternLength", most),
        static_cast<std::uint32_t>(boundSetting("MaxMatchSteps", most)),
        static_cast<std::uint32_t>(boundSetting("MaxMatchDepth", most)),
        // PCRE2 takes the heap bound in KiB.
        boundSetting("MaxMatchHeapBytes", most * 1024),
    };
}

// PCRE2 with ECMAScript's readings where the two differ: \uhhhh and \xhh
// escapes, "[]" matching nothing and "[^]" any character, "$" only at the
// end.  Without UCP, \d \w \s \b are the ASCII classes.  Every Unicode
// line end stops ".".
Pcre2Ptr<pcre2_code> compilePattern(const std::u32string& expression, const std::string& pattern) {
    const auto context = owned(pcre2_compile_context_create(nullptr));
    pcre2_set_newline(context.get(), PCRE2_NEWLINE_ANY);
    constexpr std::uint32_t options = PCRE2_UTF | PCRE2_ALT_BSUX | PCRE2_ALLOW_EMPTY_CLASS | PCRE2_DOLLAR_ENDONLY;
    int error = 0;
    PCRE2_SIZE offset = 0;
    // The length is passed explicitly, so a null character inside the pattern does not end it.
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(expression.data()), expression.size(), options,
                                     &error, &offset, context.get());
    if (!code)
        throw std::invalid_argument("Match: invalid pattern " + base::quoted(pattern) + ": " + pcre2Message(error) +
                                    " at character " + std::to_string(offset));
    return Pcre2Ptr<pcre2_code>(code);
}

// Takes the negative results of pcre2_match other than "no match". Reaching a bound thus surfaces
// as an exception naming the setting to change, and cannot be mistaken for a pattern that did not
// fit.
[[noreturn]] void matchFailed(int error, const std::string& pattern, const MatchBounds& bounds) {
    const std::string applying = "Match: applying the pattern " + base::quoted(pattern);
    switch (error) {
    case PCRE2_ERROR_MATCHLIMIT:
        throw std::runtime_error(applying + " took more than " + std::to_string(bounds.steps) +
                                 " steps at one position (build setting \"MaxMatchSteps\")");
    case PCRE2_ERROR_DEPTHLIMIT:
        throw std::runtime_error(applying + " backtracked deeper than " + std::to_string(bounds.depth) +
                                 " (build setting \"MaxMatchDepth\")");
    case PCRE2_ERROR_HEAPLIMIT:
        throw std::runtime_error(applying + " needed more than " + std::to_string(bounds.heapBytes) +
                                 " bytes (build setting \"MaxMatchHeapBytes\")");
    default:
        throw std::runtime_error(applying + " failed: " + pcre2Message(error));
    }
}

}  // namespace

// ---- Display formatting ---------------------------------------------------

std::string KTool::HumanizeTimeString(int seconds) {
    const long long total = seconds;
    const struct {
        long long value;
        const char* unit;
    } parts[] = {
        {total / 86400, "天"},
        {total / 3600 % 24, "小时"},
        {total / 60 % 60, "分钟"},
        {total % 60, "秒"},
    };
    // Parts that are zero are left out: 90061 gives "1天1小时1分钟1秒", 3605 gives "1小时5秒", and 0 gives
    // an empty string. Division truncates toward zero, so for a negative duration each part shown
    // carries its own minus sign.
    std::string text;
    for (const auto& part : parts)
        if (part.value != 0) text += std::to_string(part.value) + part.unit;
    return text;
}

std::string KTool::HumanizeNumber(int number) {
    // Each upper bound belongs to the smaller unit and the division cuts off the rest: 10000 stays
    // "10000", 19999 becomes "1万", 1000000 is "100万" and 1000001 is "1百万". Negative numbers end
    // here too and are written out in full.
    if (number <= 10000) return std::to_string(number);
    if (number <= 1000000) return std::to_string(number / 10000) + "万";
    if (number <= 10000000) return std::to_string(number / 1000000) + "百万";
    if (number <= 100000000) return std::to_string(number / 10000000) + "千万";
    return std::to_string(number / 100000000) + "亿";
}

// The separator picks one of three layouts. For 1234567.8915, "," groups the rounded integer as
// "1,234,568", "." keeps up to three decimals as "1234567.892", and other text, such as a space,
// is put in once before the last three digits: "1234 568".
std::string KTool::NumberFormatTo3(double num, const std::string& sp) {
    const bool grouped = sp == ",";
    const bool decimals = sp == ".";
    if (!grouped && !decimals &&
        (sp.find_first_of("0#.,%Ee;\\'\"") != std::string::npos || sp.find("‰") != std::string::npos))
        throw std::invalid_argument("NumberFormatTo3: the separator \"" + sp +
                                    "\" holds a character with a meaning in number patterns");
    // These have to leave before scaledDigits, which slices the text of a finite number by fixed
    // positions. The separator is checked earlier, so a bad one throws for them as well.
    if (std::isnan(num)) return "NaN";
    if (std::isinf(num)) return num < 0 ? "-Infinity" : "Infinity";

    const int places = decimals ? 3 : 0;
    const std::string digits = scaledDigits(num, places);
    // The last `places` digits are the fraction, padded on the left when there are too few. 0.05
    // with "." has the digits "50": no integer part, the fraction "050", and after trimming the
    // result ".05".
    const std::size_t integerLength = digits.size() > static_cast<std::size_t>(places) ? digits.size() - places : 0;
    const std::string integer = digits.substr(0, integerLength);
    std::string fraction = std::string(places - (digits.size() - integerLength), '0') + digits.substr(integerLength);
    // If nothing but zeros is left, the search returns npos, and npos + 1 wraps to 0, which erases
    // the whole fraction.
    fraction.erase(fraction.find_last_not_of('0') + 1);

    // A negative value that rounds to zero has no digits and gets no minus sign.
    std::string text = num < 0 && !digits.empty() ? "-" : "";
    if (grouped) {
        text += groupThousands(integer);
    } else if (decimals) {
        text += integer;
        if (!fraction.empty()) text += "." + fraction;
    } else {
        // With three digits or fewer the cut is at 0 and the separator still goes in, in front: 5
        // with a space gives " 5".
        const std::size_t cut = integer.size() > 3 ? integer.size() - 3 : 0;
        text += integer.substr(0, cut) + sp + integer.substr(cut);
    }
    return text;
}

std::string KTool::Format(const std::string& source, const std::vector<std::string>& args) {
    std::vector<KSFramework::LogArg> texts(args.begin(), args.end());
    // Uses the log's formatter, so placeholders in scripts' texts and in log lines follow the same
    // rules.
    return KSFramework::Log::Format(source, texts);
}

std::string KTool::FormatArgs(const std::string& source, const std::vector<std::string>& args) {
    return Format(source, args);
}

// ---- Text -----------------------------------------------------------------

std::string KTool::ToTitleCase(const std::string& word) {
    std::u32string characters = base::Utf8::decode(word);
    for (std::size_t i = 0; i < characters.size(); ++i)
        characters[i] = i == 0 ? base::Utf8::toUpper(characters[i]) : base::Utf8::toLower(characters[i]);
    return base::Utf8::encode(characters);
}

std::string KTool::ToSentenceCase(const std::string& text) {
    std::u32string characters = base::Utf8::decode(text);
    if (characters.empty()) return {};
    // Done before the loop, so the first character counts as lower case there: "AB" becomes "a_b".
    characters[0] = base::Utf8::toLower(characters[0]);
    std::u32string out;
    out.reserve(characters.size() + characters.size() / 2);
    for (std::size_t i = 0; i < characters.size(); ++i) {
        out += characters[i];
        if (i + 1 < characters.size() && base::Utf8::isLower(characters[i]) && base::Utf8::isUpper(characters[i + 1])) {
            out += U'_';
            // Advancing i consumes the capital, so it is not written twice. Only a capital right
            // after a lower-case letter is split off: "helloWorld" gives "hello_world", but
            // "getHTTP" gives "get_hTTP".
            out += base::Utf8::toLower(characters[++i]);
        }
    }
    return base::Utf8::encode(out);
}

bool KTool::IsNumber(const std::string& text) {
    // Needs its own branch because all_of is true for an empty range. Signs, points and digits
    // outside ASCII make the result false.
    if (text.empty()) {
        KSFramework::Log::Warning("传入的值为空！请检查");
        return false;
    }
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Three outcomes besides exceptions: nullopt for a pattern without capture groups, as many empty
// strings as there are groups when nothing matches, and otherwise the captured texts, with group 1
// at index 0.
std::optional<std::vector<std::string>> KTool::Match(const std::string& find, const std::string& pattern) {
    const MatchBounds bounds = matchBounds();
    const std::u32string expression = base::Utf8::decode(pattern);
    if (expression.size() > bounds.patternCharacters)
        throw std::invalid_argument("Match: the pattern of " + std::to_string(expression.size()) +
                                    " characters is beyond the bound of " + std::to_string(bounds.patternCharacters) +
                                    " (build setting \"MaxMatchPatternLength\")");
    const Pcre2Ptr<pcre2_code> code = compilePattern(expression, pattern);
    std::uint32_t groupCount = 0;
    pcre2_pattern_info(code.get(), PCRE2_INFO_CAPTURECOUNT, &groupCount);
    // Decided from the pattern alone, before the subject is decoded or searched.
    if (groupCount == 0) return std::nullopt;
    std::vector<std::string> groups(groupCount);

    const std::u32string subject = base::Utf8::decode(find);
    const auto limits = owned(pcre2_match_context_create(nullptr));
    pcre2_set_match_limit(limits.get(), bounds.steps);
    pcre2_set_depth_limit(limits.get(), bounds.depth);
    // Rounded up to whole KiB: 1500 bytes become 2, and a bound below 1024 becomes 1 rather than
    // 0.
    pcre2_set_heap_limit(limits.get(), static_cast<std::uint32_t>((bounds.heapBytes + 1023) / 1024));
    const auto match = owned(pcre2_match_data_create_from_pattern(code.get(), nullptr));
    // Decoding has checked the subject already.
    const int found = pcre2_match(code.get(), reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0,
                                  PCRE2_NO_UTF_CHECK, match.get(), limits.get());
    if (found == PCRE2_ERROR_NOMATCH) return groups;
    if (found < 0) matchFailed(found, pattern, bounds);
    // Pair 0 is the span of the whole match, so group i lies at 2 * i. The array belongs to
    // `match` and is valid only while that lives.
    const PCRE2_SIZE* spans = pcre2_get_ovector_pointer(match.get());
    for (std::uint32_t i = 1; i <= groupCount; ++i) {
        const PCRE2_SIZE start = spans[2 * i];
        const PCRE2_SIZE end = spans[2 * i + 1];
        // Copying stops at the first group that is unset or empty, and later ones stay empty:
        // "(a)?(b)" applied to "b" yields two empty strings. The test also keeps end - start from
        // wrapping below zero.
        if (start == PCRE2_UNSET || end <= start) break;
        groups[i - 1] = base::Utf8::encode(std::u32string_view(subject).substr(start, end - start));
    }
    return groups;
}

std::string KTool::FormatToAssetUrl(const std::string& filePath) {
    std::string slashes = filePath;
    // Working on bytes is enough here, since no byte of a multi-byte UTF-8 character equals a
    // backslash.
    std::replace(slashes.begin(), slashes.end(), '\\', '/');
    std::u32string url;
    const std::u32string characters = base::Utf8::decode(slashes);
    for (std::size_t i = 0; i < characters.size(); ++i) {
        url += characters[i];
        // Skips one slash per pair, so "a//b" becomes "a/b" while "a///b" becomes "a//b".
        if (characters[i] == U'/' && i + 1 < characters.size() && characters[i + 1] == U'/') ++i;
    }
    const auto first = std::find_if_not(url.begin(), url.end(), base::Utf8::isWhiteSpace);
    const auto last = std::find_if_not(url.rbegin(), url.rend(), base::Utf8::isWhiteSpace).base();
    // For text of white space alone `first` is at the end and `last` at the beginning, so the
    // comparison also prevents an inverted range.
    return first < last ? base::Utf8::encode(std::u32string(first, last)) : std::string();
}

}  // namespace Base
