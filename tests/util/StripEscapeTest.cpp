// StripEscapeTest — Util's native byte transforms: Escape obfuscates, Strip
// restores, and data Strip does not recognise passes through unchanged.
#include <gtest/gtest.h>

#include <string>

#include "base/Bytes.h"
#include "util/Util.h"

using KSFramework::Util;

namespace {

// Checks that Strip reverses Escape, and that it hands back its input when that is not a whole
// escaped block.
base::Bytes bytesOf(const std::string& text) { return base::Bytes(text.begin(), text.end()); }

TEST(StripEscape, StripUndoesEscape) {
    // The explicit length keeps the embedded zero bytes; without it the string would end at the
    // first one, after "BNDLFS".
    for (const std::string& text : {std::string("x"), std::string("BNDLFS\0\0\0\x7f bundle!", 19),
                                    std::string(100000, 'z')}) {
        SCOPED_TRACE(text.size());
        const base::Bytes plain = bytesOf(text);
        const base::Bytes escaped = Util::Escape(plain);
        EXPECT_NE(escaped, plain);
        EXPECT_EQ(Util::Strip(escaped), plain);
    }
}

TEST(StripEscape, UnrecognisedAndEmptyDataPassThrough) {
    const base::Bytes plain = bytesOf("plain bundle bytes");
    EXPECT_EQ(Util::Strip(plain), plain);
    EXPECT_TRUE(Util::Strip({}).empty());
    EXPECT_TRUE(Util::Escape({}).empty());

    base::Bytes corrupted = Util::Escape(plain);
    corrupted.pop_back();
    // The result is the shortened escaped data itself, neither an error nor a partly restored
    // text.
    EXPECT_EQ(Util::Strip(corrupted), corrupted) << "a truncated block is left as it is";
}

}  // namespace
