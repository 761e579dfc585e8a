// Display formatting of numbers and durations, placeholder formatting and the
// text functions.
#include "script/KTool.h"

#include "base/Console.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

using Base::KTool;

namespace {

// A part that is zero is skipped, not printed as 0, so 86401 seconds read as one day and one
// second with no hours or minutes between, and 0 gives empty text. Each printed part carries its
// own sign: -61 splits into -1 minute and -1 second.
TEST(KToolText, HumanizeTimeStringLeavesOutZeroParts) {
    const struct {
        int seconds;
        const char* text;
    } cases[] = {
        {0, ""},         {1, "1秒"},          {59, "59秒"},          {60, "1分钟"},
        {3600, "1小时"}, {3661, "1小时1分钟1秒"}, {86400, "1天"},      {86401, "1天1秒"},
        {90061, "1天1小时1分钟1秒"}, {-61, "-1分钟-1秒"},
    };
    for (const auto& c : cases) EXPECT_EQ(KTool::HumanizeTimeString(c.seconds), c.text) << c.seconds;
}

// A unit takes over one past its round value, and the quotient is cut, not rounded. 10000 is still
// printed plain while 10001 becomes 1万; 99999 / 10000 = 9.9999 gives 9万; INT_MAX / 100000000 =
// 21.47 gives 21亿.
TEST(KToolText, HumanizeNumberUnitsAndTheirBoundaries) {
    const struct {
        int number;
        const char* text;
    } cases[] = {
        {-5, "-5"},           {0, "0"},               {10000, "10000"},       {10001, "1万"},
        {99999, "9万"},       {1000000, "100万"},     {1000001, "1百万"},     {10000000, "10百万"},
        {10000001, "1千万"},  {100000000, "10千万"},  {100000001, "1亿"},     {INT_MAX, "21亿"},
    };
    for (const auto& c : cases) EXPECT_EQ(KTool::HumanizeNumber(c.number), c.text) << c.number;
}

// The separator decides the layout. A comma groups by thousands and rounds halves away from zero,
// so -1234.5 gives -1,235, and whatever rounds to 0 gives empty text. A dot is the decimal point:
// up to three places, no trailing zeros and no zero before the point. Other text is put in once,
// before the last three digits, which is why 12 with a space becomes " 12".
TEST(KToolText, NumberFormatTo3ByPattern) {
    const struct {
        double num;
        const char* sp;
        const char* text;
    } cases[] = {
        {1234567, ",", "1,234,567"},  {999, ",", "999"},         {1000, ",", "1,000"},
        {0, ",", ""},                 {0.4, ",", ""},            {-0.4, ",", ""},
        {2.5, ",", "3"},              {-1234.5, ",", "-1,235"},  {1e20, ",", "100,000,000,000,000,000,000"},
        {1234.5678, ".", "1234.568"}, {0.5, ".", ".5"},          {5, ".", "5"},
        {0.0005, ".", ".001"},        {0.1 + 0.2, ".", ".3"},    {999.9996, ".", "1000"},
        {-0.25, ".", "-.25"},         {1234567, " ", "1234 567"}, {12, " ", " 12"},
        {1234567, "", "1234567"},     {123456, "万", "123万456"},
        {std::numeric_limits<double>::quiet_NaN(), ",", "NaN"},
        {-std::numeric_limits<double>::infinity(), ",", "-Infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(KTool::NumberFormatTo3(c.num, c.sp), c.text) << c.num << " '" << c.sp << "'";
    // A comma alone is accepted above, but a comma followed by a space is refused, so callers
    // passing a separator of their own must expect the exception.
    for (const char* bad : {"0", "#", "%", ", ", "E", ";", "'", "\\", "‰"})
        EXPECT_THROW(KTool::NumberFormatTo3(1, bad), std::invalid_argument) << bad;
}

// Only digits between braces make a placeholder, and they are read as a number, so {01} means
// argument 1. An index without an argument stays in the text. Doubled braces are no escape: in
// {{0}} the inner part is replaced and the outer pair remains.
TEST(KToolText, FormatReplacesNumberedPlaceholdersThatHaveArguments) {
    const struct {
        const char* source;
        std::vector<std::string> args;
        const char* text;
    } cases[] = {
        {"{0} and {1}", {"a", "b"}, "a and b"},
        {"{0}{0}-{0}", {"x"}, "xx-x"},
        {"{2} {0}", {"a"}, "{2} a"},
        {"{0}", {}, "{0}"},
        {"{01}", {"a", "b"}, "b"},
        {"{ 0} {0:N2} {-1} {}", {"a"}, "{ 0} {0:N2} {-1} {}"},
        {"{{0}}", {"a"}, "{a}"},
        // An argument is inserted as it is, not expanded again.
        {"{0}{1}", {"{1}", "x"}, "{1}x"},
        {"no placeholders", {"a"}, "no placeholders"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KTool::Format(c.source, c.args), c.text) << c.source;
        EXPECT_EQ(KTool::FormatArgs(c.source, c.args), c.text) << c.source;
    }
}

// Title case raises the first letter and lowers all the rest. Sentence case lowers the first
// letter, then splits wherever a lowercase letter meets a capital and lowers that capital alone:
// HTTPServer becomes hTTPServer, then h_tTPServer, as the later capitals follow no lowercase
// letter. Chinese characters have no case and so cause no split.
TEST(KToolText, TitleAndSentenceCase) {
    const struct {
        const char* in;
        const char* title;
        const char* sentence;
    } cases[] = {
        {"", "", ""},
        {"a", "A", "a"},
        {"hELLO", "Hello", "h_eLLO"},
        {"camelCaseName", "Camelcasename", "camel_case_name"},
        {"CamelCase", "Camelcase", "camel_case"},
        {"HTTPServer", "Httpserver", "h_tTPServer"},
        {"already_snake", "Already_snake", "already_snake"},
        {"éCOLE", "École", "é_cOLE"},
        {"ÉtéNuit", "Éténuit", "été_nuit"},
        {"中文Abc", "中文abc", "中文Abc"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KTool::ToTitleCase(c.in), c.title) << c.in;
        EXPECT_EQ(KTool::ToSentenceCase(c.in), c.sentence) << c.in;
    }
    // 0xC3 opens a two-byte UTF-8 sequence that never ends here, and 0xFF occurs in no UTF-8 text;
    // malformed input is thrown back, not passed through.
    EXPECT_THROW(KTool::ToTitleCase("\xC3"), std::invalid_argument);
    EXPECT_THROW(KTool::ToSentenceCase("ab\xFF"), std::invalid_argument);
}

TEST(KToolText, IsNumberWarnsOnEmptyText) {
    base::ConsoleCapture console;
    EXPECT_FALSE(KTool::IsNumber(""));
    EXPECT_EQ(console.count("传入的值为空！请检查"), 1u);
    ASSERT_EQ(console.messages().size(), 1u);
    EXPECT_EQ(console.messages()[0].severity, base::Severity::Warning);

    // Cleared so that the last check covers non-empty texts only: a plain "no" must not log
    // anything. The text ending in a newline matters because in many regex dialects $ also matches
    // just before a final newline.
    console.clear();
    for (const char* yes : {"0", "123", "007"}) EXPECT_TRUE(KTool::IsNumber(yes)) << yes;
    for (const char* no : {"12a", "-1", " 1", "1.5", "１２", "1\n"}) EXPECT_FALSE(KTool::IsNumber(no)) << no;
    EXPECT_TRUE(console.messages().empty());
}

// White space is trimmed at both ends, the ideographic space included, and backslashes become
// slashes. Double slashes are then halved in a single pass, so a///b keeps two: the first pair
// becomes one slash and the third is left as it is.
TEST(KToolText, FormatToAssetUrl) {
    const struct {
        const char* path;
        const char* url;
    } cases[] = {
        {"", ""},
        {"Assets\\UI\\main.png", "Assets/UI/main.png"},
        {"  C:\\a\\\\b//c  ", "C:/a/b/c"},
        {"a///b", "a//b"},
        {"\xE3\x80\x80" "dir/file\t\n", "dir/file"},  // ideographic space
        {"   ", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(KTool::FormatToAssetUrl(c.path), c.url) << c.path;
}

}  // namespace
