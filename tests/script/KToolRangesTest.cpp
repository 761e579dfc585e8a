// Ranges written as text: random numbers within them, bounds, membership,
// and the errors of text that is not a number.
#include "script/KTool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

using Base::KTool;

namespace {

// Both "-" and "~" separate the ends, and the ends may come in either order. Commas inside a
// number group digits, spaces around the pieces are ignored, and pieces after the second have no
// effect: "4~6~100" stays within 4 and 6.
TEST(KToolRanges, WaveRandomNumberStaysInItsRange) {
    const struct {
        const char* text;
        float low, high;
    } cases[] = {
        {"", 0, 0},          {"7", 7, 7},           {"2.5", 2.5f, 2.5f}, {"3-8", 3, 8},   {"8~3", 3, 8},
        {"1.5~2.5", 1.5f, 2.5f},
        // A leading minus makes an empty first piece, read as 0.
        {"-5", 0, 5},
        {"3-", 0, 3},       {" 1,000 ~ 2,000 ", 1000, 2000}, {"4~6~100", 4, 6},
    };
    for (const auto& c : cases) {
        // Each extreme starts at the opposite bound, so the first draw replaces it. If no draw
        // came near a bound, the coverage check below would fail.
        float smallest = c.high;
        float largest = c.low;
        for (int i = 0; i < 500; ++i) {
            const float value = KTool::GetWaveRandomNumber(c.text);
            ASSERT_GE(value, c.low) << c.text;
            ASSERT_LE(value, c.high) << c.text;
            smallest = std::min(smallest, value);
            largest = std::max(largest, value);
        }
        // A real range is covered, not just one end of it.
        if (c.low < c.high) {
            // For "3-8" some draw must fall below 3.5 and another above 7.5. With even draws, 500
            // of them miss a given tenth of the range with a chance of 0.9^500, about 10^-23.
            EXPECT_LT(smallest, c.low + (c.high - c.low) * 0.1f) << c.text;
            EXPECT_GT(largest, c.high - (c.high - c.low) * 0.1f) << c.text;
        }
    }
}

// A half goes to the even neighbour: 2.5 gives 2 while 3.5 gives 4.
TEST(KToolRanges, WaveRandomIntegerRoundsHalvesToEven) {
    const struct {
        const char* text;
        int value;
    } cases[] = {{"", 0}, {"2.5", 2}, {"3.5", 4}, {"2.4", 2}, {"2.6", 3}, {"7", 7}, {"0.5", 0}};
    for (const auto& c : cases) EXPECT_EQ(KTool::GetWaveRandomNumberInt(c.text), c.value) << c.text;
    for (int i = 0; i < 200; ++i) {
        const int value = KTool::GetWaveRandomNumberInt("10~12");
        EXPECT_TRUE(value >= 10 && value <= 12) << value;
    }
    // 3e9 is a valid float but larger than an int can hold, so the failure comes from the
    // conversion and not from the parsing.
    EXPECT_THROW(KTool::GetWaveRandomNumberInt("3e9"), std::out_of_range);
}

// A single number fills only the first place and leaves the second at 0, so "5" gives 5 and 0. A
// random draw, in contrast, treats one number as both ends.
TEST(KToolRanges, MinMaxPairs) {
    const struct {
        const char* text;
        float from, to;
    } cases[] = {{"", 0, 0}, {"5", 5, 0}, {"1~9", 1, 9}, {"1-9", 1, 9}, {"-3", 0, 3}, {"2.5~7.25~9", 2.5f, 7.25f}};
    for (const auto& c : cases) {
        const auto [from, to] = KTool::ParseMinMaxNumber(c.text);
        EXPECT_FLOAT_EQ(from, c.from) << c.text;
        EXPECT_FLOAT_EQ(to, c.to) << c.text;
    }
}

// Both bounds belong to the range. The ends are not swapped here, so "7~3" contains nothing. Only
// "~" separates, which leaves "-" free as a sign: "-3~-1" runs from -3 to -1.
TEST(KToolRanges, BetweenWaveAndContains) {
    const struct {
        const char* text;
        int value;
        bool between;
    } waves[] = {
        {"", 0, false},     {"5", 5, true},      {"5", 6, false},    {"3~7", 3, true},  {"3~7", 7, true},
        {"3~7", 5, true},   {"3~7", 2, false},   {"3~7", 8, false},  {"7~3", 5, false}, {" 3 ~ +7 ", 7, true},
        {"-3~-1", -2, true}, {"-3~-1", 0, false},
    };
    for (const auto& c : waves) EXPECT_EQ(KTool::IsBetweenWave(c.text, c.value), c.between) << c.text << " " << c.value;

    // Whole pieces are compared, so "2" is not in "1,22,3". Empty text has no pieces at all, while
    // "1,,3" has an empty one in the middle. The separator is one character, which may take
    // several bytes, as the full-width comma does.
    const struct {
        const char* text;
        const char* value;
        const char* separator;
        bool contains;
    } lists[] = {
        {"", "", ",", false},           {"1,2,3", "2", ",", true},     {"1,2,3", "4", ",", false},
        {"1,22,3", "2", ",", false},    {"1|2", "2", "|", true},       {"1,,3", "", ",", true},
        {"甲，乙，丙", "乙", "，", true}, {"12", "12", ",", true},
    };
    for (const auto& c : lists)
        EXPECT_EQ(KTool::IsContains(c.text, c.value, c.separator), c.contains) << c.text << " " << c.value;
    EXPECT_THROW(KTool::IsContains("1,2", "1", ""), std::invalid_argument);
    EXPECT_THROW(KTool::IsContains("1,2", "1", ",;"), std::invalid_argument);
}

TEST(KToolRanges, TextThatIsNotANumberIsAnError) {
    // A single space is an error although empty text counts as 0. A bad piece on either side of
    // the separator is enough.
    for (const char* bad : {"abc", "1x", "x~2", "1.5~y", " ", "1..2", "1e", "+", "1~,2", "1 2"}) {
        try {
            KTool::GetWaveRandomNumber(bad);
            ADD_FAILURE() << "no error for \"" << bad << "\"";
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find("is not a number"), std::string::npos) << error.what();
        }
    }
    // Integers take no fraction, exponent or digit groups.
    for (const char* bad : {"1.5", "1e3", "1,000~2", "abc", "3~x", "+-3", "- 3"})
        EXPECT_THROW(KTool::IsBetweenWave(bad, 0), std::invalid_argument) << bad;
    EXPECT_THROW(KTool::ParseMinMaxNumber("1~two"), std::invalid_argument);
    // One above INT_MAX: well-formed but too large, and so a different exception from malformed
    // text. The next line shows that both limits themselves are accepted.
    EXPECT_THROW(KTool::IsBetweenWave("2147483648", 0), std::out_of_range);
    EXPECT_TRUE(KTool::IsBetweenWave("-2147483648~2147483647", 0));
    // The largest float is about 3.4e38, so this is an error and not infinity.
    EXPECT_THROW(KTool::GetWaveRandomNumber("1e39"), std::out_of_range);
}

}  // namespace
