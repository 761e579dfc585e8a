// KTool — display formatting of numbers and durations, text functions and
// placeholder formatting.
#include "script/KTool.h"

#include "base/Log.h"
#include "base/Utf8.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
// GCC 12 with sanitizers reports a std::function inside <regex> as maybe
// uninitialized; the report is false and points into the library header.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop
#include <stdexcept>
#include <string_view>

namespace Base {
namespace {

// Turns numbers, durations and names into display text, and matches or rewrites strings. Work that
// depends on characters decodes UTF-8 into code points first and encodes the result again, so a
// multi-byte character is never split. The regular expressions need wide strings, and the
// assertion guarantees that each code point fits in one wchar_t. NumberFormatTo3 builds on
// scaledDigits, which does the rounding on decimal text, and then places the separators itself.
static_assert(sizeof(wchar_t) == sizeof(char32_t), "the regular expressions run on UTF-32 wide strings");

std::wstring toWide(const std::string& text) {
    const std::u32string codePoints = base::Utf8::decode(text);
    return std::wstring(codePoints.begin(), codePoints.end());
}

std::string fromWide(const std::wstring& text) { return base::Utf8::encode(std::u32string(text.begin(), text.end())); }

// The decimal digits of round(|value| × 10^decimals), rounded half away from
// zero from the value's first 15 significant digits, without leading zeros
// ("" for zero).
std::string scaledDigits(double value, int decimals) {
    char scientific[32];
    // The layout is fixed: the first digit at index 0, the point at 1, fourteen decimals from 2 to
    // 15, "e" at 16 and the signed exponent from 17. NaN and infinity would break it, so the
    // caller must sort them out first.
    std::snprintf(scientific, sizeof scientific, "%.14e", std::fabs(value));  // "d.dddddddddddddde±x"
    std::string digits = std::string(1, scientific[0]) + std::string(scientific + 2, 14);
    const int exponent = std::atoi(scientific + 17);
    // |value| = digits × 10^(exponent − 14).
    const int shift = exponent - 14 + decimals;
    if (shift >= 0) {
        // The value has more integer digits than the 15 kept, so zeros fill the rest: 1e20 has
        // shift 6 and becomes 21 digits.
        digits.append(static_cast<std::size_t>(shift), '0');
    } else {
        const auto dropped = static_cast<std::size_t>(-shift);
        // The first dropped digit decides. For 1234.5 without decimals, shift is -11 and the digit
        // at index 4 is 5, so "1234" becomes "1235". For 0.5 all 15 digits are dropped and the
        // first still rounds up to "1"; anything smaller than 0.1 drops more than 15 and cannot
        // round up.
        const bool roundUp = dropped <= digits.size() && digits[digits.size() - dropped] >= '5';
        digits.resize(digits.size() - std::min(dropped, digits.size()));
        if (roundUp) {
            std::size_t i = digits.size();
            while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
            // The carry ran through all the digits, or none were kept: 999.5 turns "999" into
            // "000", and the inserted 1 makes "1000".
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
        // A comma goes in where the digits still to come are a multiple of three: "1234567" gets
        // one before the 2 and one before the 5. The test on i keeps "123" from starting with a
        // comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

}  // namespace

// ---- Display formatting ---------------------------------------------------

std::string KTool::HumanizeTimeString(int seconds) {
    // Parts that are zero are left out, so 90061 gives "1天1小时1分钟1秒", 3600 gives "1小时" and 0 gives
    // an empty string. For negative input each nonzero part carries its own minus sign.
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
    std::string text;
    for (const auto& part : parts)
        if (part.value != 0) text += std::to_string(part.value) + part.unit;
    return text;
}

// Units are cut off, not rounded, and each upper bound still belongs to the smaller unit: 10000
// stays "10000", 19999 gives "1万", 1000000 gives "100万" and 1000001 gives "1百万". Negative numbers
// are printed in full.
std::string KTool::HumanizeNumber(int number) {
    if (number <= 10000) return std::to_string(number);
    if (number <= 1000000) return std::to_string(number / 10000) + "万";
    if (number <= 10000000) return std::to_string(number / 1000000) + "百万";
    if (number <= 100000000) return std::to_string(number / 10000000) + "千万";
    return std::to_string(number / 100000000) + "亿";
}

// The separator selects the layout. For 1234567.891, "," gives "1,234,568", "." gives
// "1234567.891" with up to three decimals, and any other accepted text is put once before the last
// three digits, as in "1234_568" for "_".
std::string KTool::NumberFormatTo3(double num, const std::string& sp) {
    const bool grouped = sp == ",";
    const bool decimals = sp == ".";
    // "‰" takes several bytes, so it is searched as a whole; find_first_of compares single bytes
    // and would also reject other characters that share one.
    if (!grouped && !decimals &&
        (sp.find_first_of("0#.,%Ee;\\'\"") != std::string::npos || sp.find("‰") != std::string::npos))
        throw std::invalid_argument("NumberFormatTo3: the separator \"" + sp +
                                    "\" holds a character with a meaning in number patterns");
    if (std::isnan(num)) return "NaN";
    if (std::isinf(num)) return num < 0 ? "-Infinity" : "Infinity";

    const int places = decimals ? 3 : 0;
    const std::string digits = scaledDigits(num, places);
    const std::size_t integerLength = digits.size() > static_cast<std::size_t>(places) ? digits.size() - places : 0;
    const std::string integer = digits.substr(0, integerLength);
    // Puts back the zeros that scaledDigits strips: 0.05 arrives as "50", is padded to "050" and
    // trimmed to "05". The integer part is empty then, so the result is ".05".
    std::string fraction = std::string(places - (digits.size() - integerLength), '0') + digits.substr(integerLength);
    fraction.erase(fraction.find_last_not_of('0') + 1);

    // A negative number that rounds to nothing gets no minus sign.
    std::string text = num < 0 && !digits.empty() ? "-" : "";
    if (grouped) {
        text += groupThousands(integer);
    } else if (decimals) {
        text += integer;
        if (!fraction.empty()) text += "." + fraction;
    } else {
        // With three digits or fewer the cut is 0 and the separator still appears, in front: 12
        // with "_" gives "_12".
        const std::size_t cut = integer.size() > 3 ? integer.size() - 3 : 0;
        text += integer.substr(0, cut) + sp + integer.substr(cut);
    }
    return text;
}

std::string KTool::Format(const std::string& source, const std::vector<std::string>& args) {
    std::vector<KSFramework::LogArg> texts(args.begin(), args.end());
    return KSFramework::Log::Format(source, texts);
}

std::string KTool::FormatArgs(const std::string& source, const std::vector<std::string>& args) {
    return Format(source, args);
}

// ---- Text -----------------------------------------------------------------

std::string KTool::ToTitleCase(const std::string& word) {
    // The string counts as one word: only its first character is raised and all others are
    // lowered, so "hELLO wORLD" becomes "Hello world".
    std::u32string characters = base::Utf8::decode(word);
    for (std::size_t i = 0; i < characters.size(); ++i)
        characters[i] = i == 0 ? base::Utf8::toUpper(characters[i]) : base::Utf8::toLower(characters[i]);
    return base::Utf8::encode(characters);
}

std::string KTool::ToSentenceCase(const std::string& text) {
    std::u32string characters = base::Utf8::decode(text);
    if (characters.empty()) return {};
    // Lowered before the loop, so the first character counts as lower case there: "PlayerName"
    // gives "player_name" and "UIPanel" gives "u_iPanel".
    characters[0] = base::Utf8::toLower(characters[0]);
    std::u32string out;
    // Each underscore uses up a pair of characters, so there can be at most half as many
    // underscores as characters.
    out.reserve(characters.size() + characters.size() / 2);
    for (std::size_t i = 0; i < characters.size(); ++i) {
        out += characters[i];
        if (i + 1 < characters.size() && base::Utf8::isLower(characters[i]) && base::Utf8::isUpper(characters[i + 1])) {
            out += U'_';
            out += base::Utf8::toLower(characters[++i]);
        }
    }
    return base::Utf8::encode(out);
}

bool KTool::IsNumber(const std::string& text) {
    // Needs its own answer, since all_of is true for an empty range.
    if (text.empty()) {
        KSFramework::Log::Warning("传入的值为空！请检查");
        return false;
    }
    // Signs, points and spaces all give false. The length is not limited, so true does not mean
    // that the number fits an int.
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Three outcomes: no value if the pattern has no capture groups, a list of empty strings if it
// does not match, and otherwise the captured texts, with group 1 at index 0.
std::optional<std::vector<std::string>> KTool::Match(const std::string& find, const std::string& pattern) {
    std::wregex expression;
    try {
        expression.assign(toWide(pattern), std::regex::ECMAScript);
    } catch (const std::regex_error& error) {
        throw std::invalid_argument("Match: invalid pattern \"" + pattern + "\": " + error.what());
    }
    if (expression.mark_count() == 0) return std::nullopt;
    std::vector<std::string> groups(expression.mark_count());
    // The match keeps iterators into this string, so it must outlive the reading of the groups.
    const std::wstring subject = toWide(find);
    std::wsmatch match;
    try {
        if (!std::regex_search(subject, match, expression)) return groups;
    } catch (const std::regex_error& error) {
        throw std::runtime_error("Match: the pattern \"" + pattern + "\" could not be applied: " + error.what());
    }
    // Stops at the first group that is empty or took no part, and later slots stay empty:
    // "(a)?(b)" on "b" gives two empty strings.
    for (std::size_t i = 1; i < match.size() && match[i].length() > 0; ++i) groups[i - 1] = fromWide(match[i].str());
    return groups;
}

std::string KTool::FormatToAssetUrl(const std::string& filePath) {
    std::string slashes = filePath;
    // Safe on undecoded UTF-8, where a backslash byte never occurs inside a longer character.
    std::replace(slashes.begin(), slashes.end(), '\\', '/');
    std::u32string url;
    const std::u32string characters = base::Utf8::decode(slashes);
    for (std::size_t i = 0; i < characters.size(); ++i) {
        url += characters[i];
        // Skips the second slash of a pair, so "a//b" becomes "a/b". Pairs are taken one at a
        // time, and "a///b" becomes "a//b".
        if (characters[i] == U'/' && i + 1 < characters.size() && characters[i + 1] == U'/') ++i;
    }
    const auto first = std::find_if_not(url.begin(), url.end(), base::Utf8::isWhiteSpace);
    const auto last = std::find_if_not(url.rbegin(), url.rend(), base::Utf8::isWhiteSpace).base();
    // For blank text the forward search stops at the end and the backward one at the start; the
    // comparison keeps that reversed range from being used.
    return first < last ? base::Utf8::encode(std::u32string(first, last)) : std::string();
}

}  // namespace Base
