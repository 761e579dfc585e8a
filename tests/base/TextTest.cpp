// TextTest — the lower-casing rule of names and the quoting of outside values.
#include "base/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Text, LowerCaseMapsEveryCasedCharacterAndKeepsTheRest) {
    const struct {
        const char* text;
        const char* lower;
    } cases[] = {
        {"UI/Login/LoginPanel.png", "ui/login/loginpanel.png"},
        {"ÉTÉ/Ünï.png", "été/ünï.png"},
        {"ΑΘΗΝΑ Москва", "αθηνα москва"},
        {"数字123_-.", "数字123_-."},
        {"A\xFF\xC3Z", "a\xFF\xC3z"},  // ill-formed bytes stay as they are
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(base::lowerCase(c.text), c.lower) << c.text;
}

TEST(Text, QuotedCutsLongValuesAfterTheLimitOnACharacterBoundary) {
    EXPECT_EQ(base::quoted("1.2.x"), "\"1.2.x\"");
    EXPECT_EQ(base::quoted(""), "\"\"");
    const std::string exact(base::QuotedLimit, 'v');
    EXPECT_EQ(base::quoted(exact), "\"" + exact + "\"");
    EXPECT_EQ(base::quoted(std::string(100000, 'v')), "\"" + exact + "…\"");
    // 64 two-byte characters, then more: the cut falls between characters.
    std::string accents;
    for (int i = 0; i < 70; ++i) accents += "é";
    EXPECT_EQ(base::quoted(accents), "\"" + accents.substr(0, 128) + "…\"");
}

}  // namespace
