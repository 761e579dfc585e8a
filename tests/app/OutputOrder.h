// OutputOrder — checks that a program's output holds lines in a given order.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace testing_support {

// The position of `text` in `output` at or after `from`; a miss is a test
// failure naming the text, and the search goes on from `from`.
inline std::size_t expectAfter(const std::string& output, const std::string& text, std::size_t from) {
    const std::size_t at = output.find(text, from);
    EXPECT_NE(at, std::string::npos) << "\"" << text << "\" missing (in order) from:\n" << output;
    return at == std::string::npos ? from : at;
}

}  // namespace testing_support
