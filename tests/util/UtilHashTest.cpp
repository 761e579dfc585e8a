// UtilHashTest — MD5 text against the published digests and md5sum, the file
// form and its error, and the memo.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "support/ProgramRun.h"
#include "support/TempDir.h"
#include "util/Util.h"

using KSFramework::Util;
using testing_support::TempDir;

namespace {

// Checks Util's MD5 functions from three sides: fixed input and digest pairs, the md5sum program
// as an independent judge, and the memo behind MD5Path. Text and file forms are given the same
// bytes and must agree. The memo sits in Util::state() and outlives a single call, so its test
// measures growth from a starting size.
struct Vector {
    const char* input;
    const char* digest;
};

// The reference suite of the MD5 algorithm's definition.
const Vector kVectors[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(Md5, MatchesTheReferenceDigestsInFileAndTextForm) {
    TempDir dir;
    for (const Vector& v : kVectors) {
        SCOPED_TRACE(v.input);
        EXPECT_EQ(Util::md5(v.input), v.digest);
        EXPECT_EQ(Util::md5file(dir.write("v.txt", v.input).string()), v.digest);
    }
}

TEST(Md5, AgreesWithMd5sumOnTextAndLargeBinaryFiles) {
    TempDir dir;
    std::string binary;
    // The shift term changes every 128 bytes and breaks the 256-byte cycle of the product: byte 0
    // is 0, while byte 256 is 0 ^ 2 = 2. Zero bytes occur too, so code that stops at a terminator
    // would give a different digest.
    for (int i = 0; i < 300000; ++i) binary += static_cast<char>((i * 131) ^ (i >> 7));
    const std::string text = "ui/login/loginwindow.lua — 登录";
    for (const std::string& content : {text, binary}) {
        auto file = dir.write("f.bin", content);
        auto r = testing_support::runProgram("md5sum", {file.string()}, 30);
        ASSERT_EQ(r.status, 0) << r.out;
        // md5sum prints the 32 hex digits first and the file name after them.
        const std::string expected = r.out.substr(0, 32);
        EXPECT_EQ(Util::md5file(file.string()), expected);
        EXPECT_EQ(Util::md5(content), expected);
    }
}

TEST(Md5, FileFailureIsWrappedWithItsCause) {
    TempDir dir;
    // The two paths fail differently: one does not exist, the other exists but is a directory.
    for (const std::string& path : {(dir.path() / "missing.txt").string(), dir.path().string()}) {
        SCOPED_TRACE(path);
        try {
            Util::md5file(path);
            // Without this line a call that throws nothing would pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            EXPECT_EQ(message.rfind("md5file() fail, error:", 0), 0u) << message;
            EXPECT_GT(message.size(), std::string("md5file() fail, error:").size()) << "the cause follows";
            EXPECT_NE(message.find(path), std::string::npos) << message;
        }
    }
}

TEST(MD5Path, ComputesOncePerCaseSensitiveText) {
    const std::string key = "Bundles/Android/UI_MD5Path_Test";
    // The key must be new to the memo, or the size would not grow by one below.
    ASSERT_EQ(Util::state().cachedMD5.count(key), 0u);
    const std::size_t before = Util::state().cachedMD5.size();

    EXPECT_EQ(Util::MD5Path(key), Util::md5(key));
    EXPECT_EQ(Util::state().cachedMD5.size(), before + 1);
    // A second call answers from the memo: a planted value comes back.
    Util::state().cachedMD5[key] = "planted";
    EXPECT_EQ(Util::MD5Path(key), "planted");
    EXPECT_EQ(Util::state().cachedMD5.size(), before + 1);

    std::string lower = key;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // If the memo ignored case, this would return "planted" and add no second entry.
    EXPECT_EQ(Util::MD5Path(lower), Util::md5(lower));
    EXPECT_NE(Util::md5(lower), Util::md5(key));
    EXPECT_EQ(Util::state().cachedMD5.size(), before + 2);
}

}  // namespace
