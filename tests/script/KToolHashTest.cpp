// MD5 digests of streams, files and UTF-16 text.  Expected digests come
// from an independent MD5 implementation.
#include "script/KTool.h"

#include "net/MemoryStream.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>

using Base::KTool;

namespace {

// 256000 bytes: more than one read buffer.
std::string largeContent() {
    // The byte values run from 0 to 255 and start over, so the text is 1000 whole repeats. The
    // cast keeps the low eight bits, and values from 128 up are stored as they are, including on
    // platforms where char is signed.
    std::string bytes;
    for (int i = 0; i < 256000; ++i) bytes += static_cast<char>(i % 256);
    return bytes;
}

TEST(KToolHash, StreamsAndFilesHashTheirRemainingBytes) {
    const std::string large = largeContent();
    const struct {
        std::string content;
        // Bytes passed over before hashing. The digest covers what lies from the current position
        // to the end, so skipping 6 of "hello world" must give the digest of "world" alone.
        std::size_t skip;
        const char* digest;
    } cases[] = {
        {"", 0, "D41D8CD98F00B204E9800998ECF8427E"},
        {"hello world", 0, "5EB63BBBE01EEED093CB22BB8F5ACDC3"},
        {"hello world", 6, "7D793037A0760186574B0282F2F435E7"},  // "world"
        {large, 0, "1DA708A75E25110B1341D16814FEB52D"},
    };
    testing_support::TempDir dir;
    for (const auto& c : cases) {
        std::istringstream stream(c.content);
        stream.seekg(static_cast<std::streamoff>(c.skip));
        EXPECT_EQ(KTool::MD5_Stream(stream), c.digest);

        KSFramework::MemoryStream memory;
        memory.Write(reinterpret_cast<const std::uint8_t*>(c.content.data()), c.content.size());
        // Sets the read position explicitly, since the write before it works on the same stream
        // and hashing starts from wherever the position stands.
        memory.SetPosition(static_cast<std::int64_t>(c.skip));
        EXPECT_EQ(KTool::MD5_Stream(memory), c.digest);
        // Hashing consumes the stream: afterwards the position is at the end, whatever the
        // starting point was.
        EXPECT_EQ(memory.Position(), memory.Length());

        // A file is named by its path and hashed from its first byte, so only the digests of
        // unskipped content apply to it.
        if (c.skip == 0) {
            EXPECT_EQ(KTool::MD5_File(dir.write("file.bin", c.content).string()), c.digest);
        }
    }
}

TEST(KToolHash, FilesThatCannotBeReadAreErrors) {
    testing_support::TempDir dir;
    // The second path is the directory itself. It exists, so a mere existence check would let it
    // through.
    for (const std::filesystem::path& path : {dir.path() / "missing.bin", dir.path()}) {
        try {
            KTool::MD5_File(path.string());
            ADD_FAILURE() << "no error for " << path;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << error.what();
        }
    }
}

// Text arrives as UTF-8 and is converted before hashing. "abc" is hashed as the six bytes 61 00 62
// 00 63 00, not as three.
TEST(KToolHash, TextDigestsAreOfItsUtf16LittleEndianBytes) {
    const struct {
        const char* text;
        const char* digest;
    } cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"abc", "CE1473CF80C6B3FDA8E3DFC006ADC315"},
        {"KSHost", "444E2BBEA05E6659D70426AA850590B0"},
        {"中文Ω", "B5EE050E3499192E088CF2661F87E3F4"},
        {"😀", "713B431F5CAA0D142BEA157989C96852"},  // a surrogate pair
    };
    for (const auto& c : cases) {
        const base::Bytes digest = KTool::MD5_bytes(c.text);
        ASSERT_EQ(digest.size(), 16u);
        std::string hex;
        for (std::uint8_t byte : digest) {
            static constexpr char digits[] = "0123456789ABCDEF";
            // The high half of the byte comes first and the digits are upper case, as in the
            // table: 0xCE becomes "CE".
            hex += digits[byte >> 4];
            hex += digits[byte & 15];
        }
        EXPECT_EQ(hex, c.digest) << c.text;
        // Positions 9 to 24 of the full digest.
        EXPECT_EQ(KTool::MD5_16bit(c.text), std::string(c.digest).substr(8, 16)) << c.text;
    }
    // The three bytes encode U+D800, half of a surrogate pair. That is not valid UTF-8, so it is
    // refused and not hashed in some replaced form.
    EXPECT_THROW(KTool::MD5_bytes("\xED\xA0\x80"), std::invalid_argument);  // an encoded surrogate
}

}  // namespace
