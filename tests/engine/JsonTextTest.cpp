// JsonTextTest — JSON from outside the host: nesting up to the bound reads
// and writes back, one level more fails naming the text, brackets inside
// strings do not count, malformed text fails naming the text.
#include "platform/engine/JsonText.h"

#include <gtest/gtest.h>

#include "platform/engine/FormatError.h"

namespace {

using engine::json_text::MaxDepth;
using engine::json_text::parse;

std::string nested(int depth, char open, char close, const std::string& inner = "1") {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open == '{' ? std::string("{\"k\":") : std::string(1, open);
    text += inner;
    text += std::string(static_cast<std::size_t>(depth), close);
    return text;
}

std::string failure(const std::string& text) {
    try {
        parse(text, "the answer");
    } catch (const engine::FormatError& error) {
        return error.what();
    }
    return "";
}

TEST(JsonTextTest, NestingUpToTheBoundReadsAndOneMoreFails) {
    for (const auto& [open, close] : {std::pair{'[', ']'}, std::pair{'{', '}'}}) {
        SCOPED_TRACE(open);
        const std::string deepest = nested(MaxDepth, open, close);
        EXPECT_EQ(parse(deepest, "the answer").dump(), deepest);
        EXPECT_EQ(failure(nested(MaxDepth + 1, open, close)),
                  "the answer nests arrays and objects deeper than " + std::to_string(MaxDepth) + " levels");
        EXPECT_NE(failure(nested(100000, open, close)), "");
    }
}

TEST(JsonTextTest, BracketsInStringsAreNoNesting) {
    const std::string text = nested(2, '[', ']', "\"" + std::string(10000, '[') + "\"");
    EXPECT_EQ(parse(text, "the answer")[0][0].get<std::string>().size(), 10000u);
}

TEST(JsonTextTest, MalformedTextFailsNamingIt) {
    for (const char* text : {"", "{\"a\": ", "[1,]", "nul"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(failure(text).starts_with("the answer is not valid JSON: ")) << failure(text);
    }
}

}  // namespace
