// KTool.Match: what scripts get for ordinary patterns, and the bounds that
// turn a pattern or match that would take the stack, minutes or all memory
// into an error naming the build setting it passed.
#include "script/KTool.h"

#include "base/BuildSettings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using Base::KTool;
using KSFramework::BuildSettings;

namespace {

using Groups = std::optional<std::vector<std::string>>;

// The message of the exception of type E that `call` throws; "" (and a
// failure) when it throws none.
template <class E, class Call>
std::string thrown(Call call) {
    try {
        call();
    } catch (const E& e) {
        return e.what();
    }
    ADD_FAILURE() << "nothing thrown";
    return {};
}

std::string repeated(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

class KToolMatch : public ::testing::Test {
protected:
    static std::size_t setting(const char* key) { return std::stoul(BuildSettings::Get(key)); }
};

TEST_F(KToolMatch, OrdinaryPatternsFillGroupsUntilTheFirstEmptyOne) {
    const struct {
        const char* find;
        const char* pattern;
        Groups groups;
    } cases[] = {
        {"abc123def", "([a-z]+)(\\d+)", Groups{{"abc", "123"}}},
        // No groups: null, match or not.
        {"abc", "abc", std::nullopt},
        {"abc", "(?:a)bc", std::nullopt},
        {"xyz", "(?:q)", std::nullopt},
        // No match: every slot empty.
        {"xyz", "(a)(b)", Groups{{"", ""}}},
        // A group that took no part ends the filling.
        {"ab", "(a)(c)?(b)", Groups{{"a", "", ""}}},
        {"x", "(a)|(x)", Groups{{"", ""}}},
        {"", "(a*)", Groups{{""}}},
        // The first match only.
        {"a1 b2", "([a-z])(\\d)", Groups{{"a", "1"}}},
        // Characters, not bytes.
        {"价格: 100元", "(\\d+)(.)", Groups{{"100", "元"}}},
        // Anchors hold at the ends of the subject only; "$" not before a final line end.
        {"key=value", "^(\\w+)=(\\w+)$", Groups{{"key", "value"}}},
        {"x1", "^(\\d)", Groups{{""}}},
        {"\nabc", "^(a)", Groups{{""}}},
        {"abc", "(c)$", Groups{{"c"}}},
        {"abc\n", "(c)$", Groups{{""}}},
        // Line ends stop "."; "[^]" takes anything, "[]" nothing.
        {"a\nb", "a(.)b", Groups{{""}}},
        {"a\r\nb", "a(.*)b", Groups{{""}}},
        {"a\xE2\x80\xA8" "b", "a(.)b", Groups{{""}}},  // U+2028
        {"a\nb", "a([^])b", Groups{{"\n"}}},
        {"x", "([])", Groups{{""}}},
        // ECMAScript escapes.
        {"中", "(\\u4e2d)", Groups{{"中"}}},
        {"A", "(\\x41)", Groups{{"A"}}},
        {"é", "(\\xe9)", Groups{{"é"}}},
        {"a.b", "(\\.)", Groups{{"."}}},
        // The classes are ASCII.
        {"héllo", "(\\w+)", Groups{{"h"}}},
        {"中文abc", "(\\w+)", Groups{{"abc"}}},
        {"a\xC2\xA0" "b", "a(\\s)b", Groups{{""}}},  // no-break space
        {"a\tb", "a(\\s)b", Groups{{"\t"}}},
        {"été ok", "\\b(ok)", Groups{{"ok"}}},
        {"abc", "([[:alpha:]]+)", Groups{{"abc"}}},
        // Backreferences; one to a group that took no part fails.
        {"abab", "(ab)\\1", Groups{{"ab"}}},
        {"xy", "(x)(a)?\\2(y)", Groups{{"", "", ""}}},
        // Lookahead, laziness, counted repeats, alternation order, repeated groups.
        {"ab", "(a)(?!c)(b)", Groups{{"a", "b"}}},
        {"ab", "(?=a)(\\w)", Groups{{"a"}}},
        {"aaa", "(a+?)", Groups{{"a"}}},
        {"aaa", "(a{2})", Groups{{"aa"}}},
        {"ab", "(a|ab)(c|bcd)?", Groups{{"a", ""}}},
        {"aba", "(?:(a)|(b))+", Groups{{"a", "b"}}},
        {"https://a.b/c?d=1", "^(\\w+)://([^/]+)(/[^?]*)?(\\?.*)?$", Groups{{"https", "a.b", "/c", "?d=1"}}},
        {"Vector3(1,-2,3)", "\\((-?\\d+),(-?\\d+),(-?\\d+)\\)", Groups{{"1", "-2", "3"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(KTool::Match(c.find, c.pattern), c.groups) << c.find << " " << c.pattern;
}

TEST_F(KToolMatch, InvalidPatternsAndTextAreErrors) {
    for (const char* pattern : {"(unclosed", "a)", "*a", "(a)\\2", "[b-a]"}) {
        const std::string message = thrown<std::invalid_argument>([&] { KTool::Match("abc", pattern); });
        EXPECT_NE(message.find("invalid pattern \"" + std::string(pattern) + "\""), std::string::npos) << message;
    }
    // Short but nested past what the compiler takes: an error, not a blown stack.
    const std::string nested = repeated("(", 1000) + repeated(")", 1000);
    EXPECT_NE(thrown<std::invalid_argument>([&] { KTool::Match("x", nested); }).find("too deeply nested"),
              std::string::npos);
    EXPECT_THROW(KTool::Match("ab\xFF", "(a)"), std::invalid_argument);
    EXPECT_THROW(KTool::Match("ab", "(\xC3)"), std::invalid_argument);
}

TEST_F(KToolMatch, PatternLengthIsBoundedInCharacters) {
    const std::size_t bound = setting("MaxMatchPatternLength");
    // Two-byte characters: the bound counts characters, not bytes.
    const std::string atBound = "(" + repeated("é", bound - 2) + ")";
    EXPECT_EQ(KTool::Match(repeated("é", bound), atBound), Groups{{repeated("é", bound - 2)}});

    const std::string tooLong = atBound + "x";
    const std::string message = thrown<std::invalid_argument>([&] { KTool::Match("é", tooLong); });
    EXPECT_NE(message.find("of " + std::to_string(bound + 1) + " characters"), std::string::npos) << message;
    EXPECT_NE(message.find("bound of " + std::to_string(bound)), std::string::npos) << message;
    EXPECT_NE(message.find("MaxMatchPatternLength"), std::string::npos) << message;

    // Deep nesting this long once took the stack; now it is refused unread.
    const std::string huge = repeated("(", 100000) + repeated(")", 100000);
    EXPECT_NE(thrown<std::invalid_argument>([&] { KTool::Match("x", huge); }).find("of 200000 characters"),
              std::string::npos);
}

TEST_F(KToolMatch, RunawayBacktrackingStopsAtTheStepBound) {
    const auto started = std::chrono::steady_clock::now();
    // The "b" is there, so no quick scan rules the match out: every split of
    // the a's between the nested repeats is tried.
    const std::string message =
        thrown<std::runtime_error>([] { KTool::Match(std::string(26, 'a') + "!b", "(a*)*b"); });
    EXPECT_NE(message.find("more than " + BuildSettings::Get("MaxMatchSteps") + " steps"), std::string::npos)
        << message;
    EXPECT_NE(message.find("MaxMatchSteps"), std::string::npos) << message;
    // Without a "b" it is no match at once.
    EXPECT_EQ(KTool::Match(std::string(26, 'a'), "(a*)*b"), Groups{{""}});
    // Trying every split takes minutes.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

TEST_F(KToolMatch, DeepAndMemoryHungryMatchesStopAtTheirBounds) {
    // A repeated group leaves about two backtracking points per character.
    const std::size_t depth = setting("MaxMatchDepth");
    EXPECT_EQ(KTool::Match(std::string(depth / 4, 'a'), "^(a)*$"), Groups{{"a"}});
    const std::string deep = thrown<std::runtime_error>([&] { KTool::Match(std::string(depth, 'a'), "^(a)*$"); });
    EXPECT_NE(deep.find("deeper than " + std::to_string(depth) + " (build setting \"MaxMatchDepth\")"),
              std::string::npos)
        << deep;

    // Each backtracking point of a pattern of 10000 groups holds all their
    // spans: far below the depth bound, the memory runs out.
    const std::string groups = repeated("(a)", 10000);
    const std::string heap = thrown<std::runtime_error>([&] { KTool::Match(std::string(10000, 'a'), groups); });
    EXPECT_NE(heap.find("more than " + BuildSettings::Get("MaxMatchHeapBytes") +
                        " bytes (build setting \"MaxMatchHeapBytes\")"),
              std::string::npos)
        << heap;
}

TEST_F(KToolMatch, EachBoundIsTheBuildSettingAtTheTimeOfTheCall) {
    const std::string as200 = std::string(200, 'a');
    const struct {
        const char* key;
        const char* value;
        const char* find;
        const char* pattern;
        const char* named;
    } cases[] = {
        {"MaxMatchPatternLength", "3", "ab", "(ab)", "bound of 3"},
        {"MaxMatchSteps", "100", as200.c_str(), "^(a|b)*$", "more than 100 steps"},
        {"MaxMatchDepth", "100", as200.c_str(), "^(a)*$", "deeper than 100"},
        {"MaxMatchHeapBytes", "1024", as200.c_str(), "^(a)*$", "more than 1024 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_NO_THROW(KTool::Match(c.find, c.pattern));
        const std::string before = BuildSettings::Get(c.key);
        BuildSettings::Set(c.key, c.value);
        std::string message;
        try {
            KTool::Match(c.find, c.pattern);
            ADD_FAILURE() << "the bound " << c.value << " was not applied";
        } catch (const std::exception& e) {
            message = e.what();
        }
        EXPECT_NE(message.find(c.named), std::string::npos) << message;
        EXPECT_NE(message.find(c.key), std::string::npos) << message;
        BuildSettings::Set(c.key, before);
    }
}

TEST_F(KToolMatch, ABoundSettingThatIsNoCountIsAnErrorNamingIt) {
    const struct {
        const char* key;
        const char* value;
    } cases[] = {
        {"MaxMatchSteps", "0"},
        {"MaxMatchSteps", "lots"},
        {"MaxMatchDepth", "-5"},
        {"MaxMatchDepth", "4294967296"},  // PCRE2 counts in 32 bits
        {"MaxMatchPatternLength", ""},
        {"MaxMatchHeapBytes", "64 MiB"},
    };
    for (const auto& c : cases) {
        const std::string before = BuildSettings::Get(c.key);
        BuildSettings::Set(c.key, c.value);
        const std::string message = thrown<std::invalid_argument>([] { KTool::Match("ab", "(a)"); });
        EXPECT_NE(message.find("build setting \"" + std::string(c.key) + "\" must be a whole number"),
                  std::string::npos)
            << message;
        EXPECT_NE(message.find("not \"" + std::string(c.value) + "\""), std::string::npos) << message;
        BuildSettings::Set(c.key, before);
    }
}

}  // namespace
