// UtilGeneralTextTest — lengths and cuts measured in GBK bytes.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "util/Util.h"

using KSFramework::Util;

namespace {

const std::string kMixed = "abc\xE4\xB8\xAD\xE6\x96\x87";  // "abc" and two Chinese characters
const std::string kReplacement = "\xEF\xBF\xBD";

TEST(UtilGbk, CountsAsciiOnceAndChineseTwice) {
    const std::pair<std::string, int> cases[] = {
        {"", 0},
        {"hello", 5},
        {kMixed, 7},
        {"\xE4\xB8\xAD", 2},
        {"\xF0\x9F\x98\x80", 1},   // an emoji GBK lacks: its "?"
        {"a\xFF" "b", 3},          // a byte that is no UTF-8: its "?"
        {"\xE4\xB8", 1},           // a cut UTF-8 character: one "?"
    };
    for (const auto& [text, length] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Util::GetGBLength(text), length);
    }
}

TEST(UtilGbk, CutsAtTheLimitInGbkBytes) {
    const std::pair<int, std::string> cases[] = {
        {0, ""},
        {3, "abc"},
        {4, "abc" + kReplacement},  // inside the first Chinese character: its lone lead byte
        {5, "abc\xE4\xB8\xAD"},
        {6, "abc\xE4\xB8\xAD" + kReplacement},
        {7, kMixed},
        {100, kMixed},
    };
    for (const auto& [limit, expected] : cases) {
        SCOPED_TRACE(limit);
        EXPECT_EQ(Util::GetStringByLimit(kMixed, limit), expected);
    }
    EXPECT_EQ(Util::GetStringByLimit("\xF0\x9F\x98\x80x", 10), "?x");
}

TEST(UtilGbk, ANegativeLimitIsAnError) {
    EXPECT_THROW(Util::GetStringByLimit(kMixed, -1), std::invalid_argument);
}

}  // namespace
