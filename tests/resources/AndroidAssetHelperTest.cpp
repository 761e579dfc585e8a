// AndroidAssetHelperTest — the simulated asset helper answers for files of its
// directory only, as static Java calls with Java types.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/Bytes.h"
#include "platform/java/AndroidAssetHelper.h"
#include "platform/java/Class.h"
#include "platform/java/JavaException.h"
#include "platform/java/Registry.h"
#include "support/TempDir.h"

using java::JavaException;

namespace {

class AndroidAssetHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The explicit length 3 keeps the zero byte and the b. Built from the literal alone, the
        // string would end after the a.
        root.write("assets/sub/a.bin", std::string("a\0b", 3));
        // This file really exists one level above the helper's directory, so the refusals below
        // can't be explained by a missing file.
        root.write("secret.txt", "outside");
        java::defineAndroidAssetHelper("test.AssetHelper", root.path() / "assets");
    }

    bool exists(const std::string& path) { return java::Class("test.AssetHelper").callStatic<bool>("isAssetExists", path); }
    base::Bytes read(const std::string& path) {
        return java::Class("test.AssetHelper").callStatic<base::Bytes>("getAssetBytes", path);
    }
    // Turns the outcome into a string so that one comparison covers both the throw and its Java
    // class. Other C++ exceptions are not caught here and would fail the test.
    std::string thrownClass(const std::string& path) {
        try {
            read(path);
        } catch (const JavaException& e) {
            return e.javaClass();
        }
        return "nothing thrown";
    }

    testing_support::TempDir root;
};

TEST_F(AndroidAssetHelperTest, AnswersForFilesInsideItsDirectory) {
    EXPECT_TRUE(exists("sub/a.bin"));
    EXPECT_EQ(read("sub/a.bin"), (base::Bytes{'a', 0, 'b'}));
    struct Case {
        const char* path;
        const char* why;
    };
    // The two kinds of query must agree: where isAssetExists answers false, getAssetBytes throws.
    // The last case resolves to sub/a.bin, which exists inside the directory, yet is refused
    // because the path contains "..".
    for (const Case& c : {Case{"sub/missing", "missing"}, Case{"sub", "a directory"}, Case{"", "empty"},
                          Case{"../secret.txt", "climbs out"}, Case{"sub/../../secret.txt", "climbs out deeper"},
                          Case{"sub/../sub/a.bin", "any .. is refused"}}) {
        SCOPED_TRACE(c.why);
        EXPECT_FALSE(exists(c.path));
        EXPECT_EQ(thrownClass(c.path), "java.io.FileNotFoundException");
    }
    // Joining an absolute path to a directory with the filesystem library yields the absolute path
    // itself, so this form needs a refusal of its own.
    const std::string absolute = (root.path() / "secret.txt").string();
    EXPECT_FALSE(exists(absolute));
    EXPECT_EQ(thrownClass(absolute), "java.io.FileNotFoundException");
}

TEST_F(AndroidAssetHelperTest, NullPathThrowsLikeJava) {
    try {
        // An empty optional string takes the place of a Java null here, which differs from the
        // empty path above: that one merely answers false.
        java::Class("test.AssetHelper").callStatic<bool>("isAssetExists", std::optional<std::string>());
        FAIL() << "a null path was accepted";
    } catch (const JavaException& e) {
        EXPECT_EQ(e.javaClass(), "java.lang.NullPointerException");
    }
}

TEST_F(AndroidAssetHelperTest, CallsAreRecordedWithJavaSignatures) {
    exists("sub/a.bin");
    read("sub/a.bin");
    const auto calls = java::Registry::calls();
    // The size is asserted first because the lines below index the vector. Two calls also means
    // that defining the helper in SetUp records none.
    ASSERT_EQ(calls.size(), 2u);
    // In JNI notation the parentheses hold the parameter types, here one String; Z after them is a
    // boolean result and [B a byte array.
    EXPECT_EQ(calls[0].signature, "(Ljava/lang/String;)Z");
    EXPECT_EQ(calls[1].signature, "(Ljava/lang/String;)[B");
    EXPECT_TRUE(calls[0].isStatic() && calls[1].isStatic());
}

}  // namespace
