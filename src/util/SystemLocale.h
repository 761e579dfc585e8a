// SystemLocale — the user's locale as the C library chooses it for messages
// (LC_ALL, then LC_MESSAGES, then LANG), and the language and region it
// names.  Locale names look like "zh_TW.UTF-8" or "pt_BR@euro": language,
// "_" + region, "." + code set, "@" + modifier.
#pragma once

#include <string>
#include <string_view>

namespace KSFramework {

class SystemLocale {
public:
    SystemLocale() = delete;

    // The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty;
    // "C" when none is.
    static std::string name();

    // The English name of the locale's language, one of: Afrikaans, Arabic,
    // Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch,
    // English, Estonian, Faroese, Finnish, French, German, Greek, Hebrew,
    // Hungarian, Icelandic, Indonesian, Italian, Japanese, Korean, Latvian,
    // Lithuanian, Norwegian, Polish, Portuguese, Romanian, Russian,
    // SerboCroatian, Slovak, Slovenian, Spanish, Swedish, Thai, Turkish,
    // Ukrainian, Vietnamese, ChineseSimplified, ChineseTraditional, Unknown.
    // Chinese is ChineseTraditional for the regions TW, HK and MO and the
    // script modifier "hant", ChineseSimplified for any other region or
    // "hans", plain Chinese without either.  "C", "POSIX" and languages not
    // listed are Unknown.
    static std::string languageName(std::string_view locale);

    // The region code after "_" ("US"), or "" when the name has none.
    static std::string regionCode(std::string_view locale);
};

}  // namespace KSFramework
