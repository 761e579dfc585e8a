// Text — small text helpers that every layer shares.
#include "base/Text.h"

#include "base/Utf8.h"

namespace base {

// Lower-casing, joining, quoting and trimming, with no state kept between calls. lowerCase and
// quoted walk the bytes with Utf8::at and carry ill-formed parts through unchanged, while trimmed
// goes through the strict Utf8::decode and so throws std::invalid_argument on them. joined works
// on whole strings and never looks at characters.
std::string lowerCase(std::string_view text) {
    std::string lower;
    lower.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (static_cast<unsigned char>(c) < 0x80) {
            lower.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
            ++i;
            continue;
        }
        const Utf8::Sequence sequence = Utf8::at(text, i);
        if (sequence.valid)
            Utf8::append(lower, Utf8::toLower(sequence.point));
        else
            lower.append(text.substr(i, sequence.length));
        i += sequence.length;
    }
    return lower;
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) text += separator;
        text += parts[i];
    }
    return text;
}

std::string quoted(std::string_view value, std::size_t limit) {
    std::size_t end = 0;
    // Each step passes one whole sequence or ill-formed part, so the cut never splits a character:
    // "aéb" with limit 2 stops at byte 3.
    for (std::size_t characters = 0; end < value.size() && characters < limit; ++characters)
        end += Utf8::at(value, end).length;
    std::string text = "\"";
    text.append(value.substr(0, end));
    if (end < value.size()) text += "\xE2\x80\xA6";  // …
    text += '"';
    return text;
}

std::string trimmed(std::string_view text) {
    const std::u32string points = Utf8::decode(text);
    std::size_t first = 0;
    std::size_t last = points.size();
    while (first < last && Utf8::isWhiteSpace(points[first])) ++first;
    while (last > first && Utf8::isWhiteSpace(points[last - 1])) --last;
    // Text of white space only ends with first equal to last and gives an empty string.
    return Utf8::encode(std::u32string_view(points).substr(first, last - first));
}

}  // namespace base
