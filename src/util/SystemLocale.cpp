// SystemLocale — locale names read from the environment, parsed by hand.
#include "util/SystemLocale.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace KSFramework {
namespace {

// Turns a POSIX-style locale name into the language and region it stands for. The environment
// lookup yields the raw name, which callers hand back to the other two functions; nothing is
// cached, so a changed environment shows on the next call. Both of those cut the name into views
// with one shared splitter, and the language lookup then compares lower-cased copies, first
// against the Chinese rules and then against a fixed table.
struct Part {
    std::string_view language;
    std::string_view region;
    std::string_view modifier;
};

// Cuts from the right: the modifier goes first, then the code set, so an underscore inside either
// cannot be taken for the region separator. "pt_BR.UTF-8@euro" gives "pt", "BR" and "euro"; a
// missing part stays empty. The views point into the caller's text, which must outlive the result.
Part split(std::string_view locale) {
    Part part;
    const std::size_t at = locale.find('@');
    if (at != std::string_view::npos) part.modifier = locale.substr(at + 1), locale = locale.substr(0, at);
    locale = locale.substr(0, locale.find('.'));
    const std::size_t underscore = locale.find('_');
    part.language = locale.substr(0, underscore);
    if (underscore != std::string_view::npos) part.region = locale.substr(underscore + 1);
    return part;
}

std::string lower(std::string_view text) {
    std::string out(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative char values.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// ISO 639-1 codes, with the older ones still met (iw, in); Chinese is
// decided apart, by region.
constexpr std::array<std::pair<std::string_view, std::string_view>, 46> kLanguages{{
    {"af", "Afrikaans"}, {"ar", "Arabic"},     {"eu", "Basque"},        {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"ca", "Catalan"},   {"cs", "Czech"},      {"da", "Danish"},        {"nl", "Dutch"},      {"en", "English"},
    {"et", "Estonian"},  {"fo", "Faroese"},    {"fi", "Finnish"},       {"fr", "French"},     {"de", "German"},
    {"el", "Greek"},     {"he", "Hebrew"},     {"iw", "Hebrew"},        {"hu", "Hungarian"},  {"is", "Icelandic"},
    {"id", "Indonesian"}, {"in", "Indonesian"}, {"it", "Italian"},      {"ja", "Japanese"},   {"ko", "Korean"},
    {"lv", "Latvian"},   {"lt", "Lithuanian"}, {"no", "Norwegian"},     {"nb", "Norwegian"},  {"nn", "Norwegian"},
    {"pl", "Polish"},    {"pt", "Portuguese"}, {"ro", "Romanian"},      {"ru", "Russian"},    {"sh", "SerboCroatian"},
    {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"bs", "SerboCroatian"}, {"sk", "Slovak"}, {"sl", "Slovenian"},
    {"es", "Spanish"},   {"sv", "Swedish"},    {"th", "Thai"},          {"tr", "Turkish"},    {"uk", "Ukrainian"},
    {"vi", "Vietnamese"},
}};

}  // namespace

std::string SystemLocale::name() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // An empty variable counts as unset, so the search moves on to the next one.
        if (value && *value) return value;
    }
    return "C";
}

std::string SystemLocale::languageName(std::string_view locale) {
    const Part part = split(locale);
    const std::string language = lower(part.language);
    if (language == "zh") {
        const std::string region = lower(part.region);
        const std::string modifier = lower(part.modifier);
        // Region and modifier are tested together here, before "hans", so "zh_TW@hans" is still
        // ChineseTraditional, and so is "zh_CN@hant".
        if (modifier == "hant" || region == "tw" || region == "hk" || region == "mo") return "ChineseTraditional";
        if (modifier == "hans" || !region.empty()) return "ChineseSimplified";
        return "Chinese";
    }
    // Only a whole code matches: "eng" falls through to Unknown.
    for (const auto& [code, name] : kLanguages)
        if (code == language) return std::string(name);
    return "Unknown";
}

std::string SystemLocale::regionCode(std::string_view locale) { return std::string(split(locale).region); }

}  // namespace KSFramework
