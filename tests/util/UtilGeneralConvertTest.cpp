// UtilGeneralConvertTest — Int, Long and Float of every kind of value, their
// errors, Random's ranges, Uid and Base64.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>

#include "platform/lua/Env.h"
#include "util/Util.h"

using KSFramework::Util;

namespace {

// Fixes how Lua values and text become numbers, and which input is refused with which exception:
// invalid_argument for text that is no number, out_of_range for a number the integer type cannot
// hold. Tables of input and expected result drive most tests, with a trace naming the failing
// case. The random tests draw many values and check the bounds, and the Uid and Base64 tests cover
// plain string handling.
struct IntCase {
    lua::Value input;
    std::int64_t expected;
};

TEST(UtilInt, ConvertsEveryKindOfValue) {
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Nil counts as 0, blanks
    // around text are skipped, and leading zeros do not mean octal. The lowest int as text has no
    // positive counterpart, so parsing the digits first and negating later would overflow.
    const IntCase cases[] = {
        {lua::Value(), 0},           {lua::Value(true), 1},     {lua::Value(false), 0},
        {lua::Value(42), 42},        {lua::Value(2.5), 2},      {lua::Value(3.5), 4},
        {lua::Value(-2.5), -2},      {lua::Value(-3.5), -4},    {lua::Value(2.4999), 2},
        {lua::Value(" -12\t"), -12}, {lua::Value("+7"), 7},     {lua::Value("0042"), 42},
        {lua::Value("-2147483648"), std::numeric_limits<std::int32_t>::min()},
    };
    for (const IntCase& c : cases) {
        SCOPED_TRACE(c.input.typeName());
        EXPECT_EQ(Util::Int(c.input), c.expected);
        EXPECT_EQ(Util::Long(c.input), c.expected);
    }
}

TEST(UtilInt, TextThatIsNoIntegerIsAnError) {
    // Text is stricter than numbers: the number 2.5 is rounded, but "12.5" and "1e3" are refused.
    for (const char* text : {"abc", "", "  ", "12.5", "1e3", "--1", "+-1", "1 2", "0x10", "12abc"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Util::Int(text), std::invalid_argument);
        EXPECT_THROW(Util::Long(text), std::invalid_argument);
    }
    lua::Env env;
    const lua::Results table = env.run("return {}", "=test");
    EXPECT_THROW(Util::Int(table.at(0)), std::invalid_argument);
}

TEST(UtilInt, NumbersBeyondTheTypeAreErrors) {
    EXPECT_THROW(Util::Int(lua::Value(3e9)), std::out_of_range);
    EXPECT_THROW(Util::Int(lua::Value(std::nan(""))), std::out_of_range);
    EXPECT_THROW(Util::Int(lua::Value(std::int64_t{1} << 31)), std::out_of_range);
    EXPECT_THROW(Util::Int("2147483648"), std::out_of_range);
    // The range check applies after rounding: .4 falls back to the largest int, while .5 goes to
    // the even 2147483648 and no longer fits.
    EXPECT_EQ(Util::Int(lua::Value(2147483647.4)), 2147483647);
    EXPECT_THROW(Util::Int(lua::Value(2147483647.5)), std::out_of_range);  // rounds to 2^31

    EXPECT_EQ(Util::Long(lua::Value(3e9)), 3000000000);
    EXPECT_EQ(Util::Long("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(Util::Long("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    EXPECT_THROW(Util::Long("9223372036854775808"), std::out_of_range);
    EXPECT_THROW(Util::Long("99999999999999999999999"), std::out_of_range);
    // This double is exactly 2^63, one more than the largest int64. That maximum has no double of
    // its own and converts to 2^63, so an upper bound compared as a double must exclude equality.
    // The lower bound -2^63 is exact and allowed.
    EXPECT_THROW(Util::Long(lua::Value(9223372036854775808.0)), std::out_of_range);
    EXPECT_EQ(Util::Long(lua::Value(-9223372036854775808.0)), std::numeric_limits<std::int64_t>::min());
}

struct FloatCase {
    lua::Value input;
    float expected;
};

TEST(UtilFloat, RoundsToTwoDecimalsWithHalvesToEven) {
    // 0.125 and 0.375 are exact in binary, so they are true halves and go to 0.12 and 0.38. 2.675
    // is stored slightly below its written value and therefore gives 2.67. Text may hold grouping
    // commas and an exponent.
    const FloatCase cases[] = {
        {lua::Value(0.125), 0.12f},     {lua::Value(0.375), 0.38f},   {lua::Value(2.675), 2.67f},
        {lua::Value(-0.125), -0.12f},   {lua::Value(1.005), 1.0f},    {lua::Value(3), 3.0f},
        {lua::Value(), 0.0f},           {lua::Value(true), 1.0f},     {lua::Value("0.125"), 0.12f},
        {lua::Value(" 1,234.567 "), 1234.57f}, {lua::Value("-1e2"), -100.0f}, {lua::Value(".5"), 0.5f},
        {lua::Value("7."), 7.0f},       {lua::Value(1e30), 1e30f},
    };
    for (const FloatCase& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Util::Float(c.input), c.expected);
    }
}

TEST(UtilFloat, BeyondTheFloatRangeIsInfinityAndNoNumberIsAnError) {
    EXPECT_EQ(Util::Float(lua::Value(1e300)), std::numeric_limits<float>::infinity());
    EXPECT_EQ(Util::Float("-1e39"), -std::numeric_limits<float>::infinity());
    // A comma is accepted after a digit but not at the start, and an exponent needs digits after
    // it.
    for (const char* text : {"abc", "", "1.2.3", ",5", "1e", "e5", "1,5e", "5%"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Util::Float(text), std::invalid_argument);
    }
}

TEST(UtilRandom, IntegersStayInTheirHalfOpenRange) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int value = Util::Random(3, 7);
        ASSERT_GE(value, 3);
        ASSERT_LT(value, 7);
        seen.insert(value);
    }
    // With four equally likely values, missing one in 2000 draws is practically impossible, so the
    // exact set is a stable check.
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6}));
    EXPECT_EQ(Util::Random(5, 5), 5);
    std::set<int> reversed;
    for (int i = 0; i < 2000; ++i) reversed.insert(Util::Random(7, 3));
    // With the bounds swapped, the first argument is still included and the second still excluded,
    // so (7, 3) counts down over 7, 6, 5 and 4.
    EXPECT_EQ(reversed, (std::set<int>{4, 5, 6, 7}));
    // The distance between these bounds is 2^32 - 1, which overflows an int and must be computed
    // in a wider type.
    const int wide = Util::Random(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_LT(wide, std::numeric_limits<int>::max());
}

TEST(UtilRandom, FloatsStayInTheirClosedRange) {
    for (int i = 0; i < 2000; ++i) {
        const float value = Util::Random(-1.5f, 2.5f);
        ASSERT_GE(value, -1.5f);
        ASSERT_LE(value, 2.5f);
    }
    EXPECT_EQ(Util::Random(0.25f, 0.25f), 0.25f);
}

TEST(UtilUid, IsThePartAfterTheLastUnderscore) {
    // Without an underscore the whole text is the result, and a trailing one leaves an empty
    // string.
    const std::pair<const char*, const char*> cases[] = {
        {"user_12_345", "345"}, {"345", "345"}, {"trailing_", ""}, {"_lead", "lead"}, {"", ""}};
    for (const auto& [uid, expected] : cases) EXPECT_EQ(Util::Uid(uid), expected) << uid;
}

TEST(UtilBase64, DecodesStandardText) {
    // Blanks and line breaks inside the text are skipped. The explicit length keeps the leading
    // NUL byte of the last case.
    const std::pair<const char*, std::string> cases[] = {
        {"", ""},          {"QQ==", "A"},        {"QUI=", "AB"},       {"QUJD", "ABC"},
        {"aGVs bG8=\r\n", "hello"}, {"+/8=", "\xFB\xFF"}, {"AAEC", std::string("\0\1\2", 3)},
    };
    for (const auto& [text, bytes] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Util::FromBase64String(text), base::Bytes(bytes.begin(), bytes.end()));
    }
}

TEST(UtilBase64, MalformedTextIsAnError) {
    // Padding must be complete and come last, so even a well-formed group after "==" is refused,
    // as is the URL alphabet with its - and _.
    for (const char* text : {"QQ", "QQ=", "Q===", "====", "QQ=A", "Q=Q=", "QUJD!A==", "-_8=", "QUJDQQ==QQ=="}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Util::FromBase64String(text), std::invalid_argument);
    }
}

}  // namespace
