// SplitTest — pieces of a text at a separator, empty pieces kept.
#include "base/Split.h"

#include <gtest/gtest.h>

namespace {

TEST(Split, KeepsEveryPieceInOrder) {
    struct Case {
        const char* text;
        std::vector<std::string> pieces;
    };
    // A text with n separators gives n + 1 pieces: "&&" holds two and gives three empty pieces,
    // and an empty text gives one empty piece, not an empty list.
    for (const Case& c : std::vector<Case>{{"a=1&b=2", {"a=1", "b=2"}},
                                           {"", {""}},
                                           {"a&", {"a", ""}},
                                           {"&&", {"", "", ""}},
                                           {"plain", {"plain"}}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(base::split(c.text, '&'), c.pieces);
    }
}

}  // namespace
