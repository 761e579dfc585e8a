// UtilCompressionTest — gzip round trips, the member format, failures on bad
// data, the inflate bound, and exchange with the system's gzip.
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>

#include "base/Utf8.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"
#include "util/Util.h"

using KSFramework::Util;
using testing_support::TempDir;

namespace {

// Both conversions copy byte for byte and check no encoding, so gzip data and ill-formed UTF-8
// pass through them unchanged.
base::Bytes bytesOf(const std::string& s) { return base::Bytes(s.begin(), s.end()); }
std::string textOf(const base::Bytes& b) { return std::string(b.begin(), b.end()); }

// The C++ standard fixes the sequence of mt19937, so a given seed yields the same bytes on every
// platform. The cast keeps the low eight bits of each 32-bit number.
base::Bytes randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 gen(seed);
    base::Bytes out(size);
    for (auto& b : out) b = static_cast<std::uint8_t>(gen());
    return out;
}

// Text that compresses well but not trivially, as game files do.
std::string sampleText(std::size_t lines) {
    std::string text;
    // The multiplication scatters the ids (0, 7919, 5831, 3743, ...) so that neighbouring lines
    // differ in more than a counter. 10007 is prime, so an id comes back only after 10007 lines.
    for (std::size_t i = 0; i < lines; ++i)
        text += "local item_" + std::to_string(i) + " = { id = " + std::to_string(i * 7919 % 10007) + ", name = \"道具\" }\n";
    return text;
}

// The name becomes the suffix of the generated test's name, so it has to be unique and made of
// letters, digits and underscores.
struct RoundTrip {
    const char* name;
    base::Bytes data;
};

class ZipRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(ZipRoundTrip, UnzipBytesGivesBackTheBytesAndUnzipTheText) {
    const base::Bytes& data = GetParam().data;
    EXPECT_EQ(Util::UnzipBytes(Util::Zip(data)), data);
    // Text that is UTF-8 comes back as it went in (ill-formed text: below).
    if (base::Utf8::isValid(textOf(data))) {
        // Only valid text can be compared here, because Unzip replaces ill-formed parts and would
        // not return the input.
        EXPECT_EQ(Util::Unzip(Util::Zip(textOf(data))), textOf(data));
    }
}

// The inputs pull in opposite directions: random bytes hardly shrink, so the output must have room
// for as much as went in, while five million equal bytes inflate from a tiny member to many times
// its size.
INSTANTIATE_TEST_SUITE_P(
    Inputs, ZipRoundTrip,
    testing::Values(RoundTrip{"empty", {}}, RoundTrip{"one_byte", {0x00}},
                    RoundTrip{"utf8_text", bytesOf("héllo, 世界 — ok\r\n")},
                    RoundTrip{"incompressible", randomBytes(300000, 1)},
                    RoundTrip{"repetitive", base::Bytes(5'000'000, 'a')},
                    RoundTrip{"script_text", bytesOf(sampleText(20000))}),
    [](const testing::TestParamInfo<RoundTrip>& info) { return std::string(info.param.name); });

TEST(Zip, UnzipDecodesUtf8ReplacingIllFormedParts) {
    // FF can never start a character. E4 B8 is a three-byte character cut after two bytes and
    // becomes one replacement, not two. C3 needs a continuation byte, which 28 is not, so only C3
    // is replaced and the "(" survives.
    const std::string bad = "ok \xFF, cut \xE4\xB8 and \xC3\x28 end";
    EXPECT_EQ(Util::Unzip(Util::Zip(bad)), "ok \uFFFD, cut \uFFFD and \uFFFD( end");
    EXPECT_EQ(Util::UnzipBytes(Util::Zip(bad)), bytesOf(bad)) << "the byte form stays as it is";
}

TEST(Zip, WritesOnePlainGzipMember) {
    base::Bytes gz = Util::Zip(std::string("abc"));
    // A member has at least a 10-byte header and an 8-byte trailer. Asserting this keeps the
    // indexing below within the data.
    ASSERT_GE(gz.size(), 18u);
    EXPECT_EQ(gz[0], 0x1F);
    EXPECT_EQ(gz[1], 0x8B);
    EXPECT_EQ(gz[2], 8) << "deflate";
    EXPECT_EQ(gz[3], 0) << "no name, comment, extra field or header checksum";
    // Trailer: CRC-32 of "abc" then its length, little-endian.
    const std::size_t t = gz.size() - 8;
    // The checksum is 0x352441C2, stored low byte first as C2 41 24 35; the length 3 follows as 3
    // 0 0 0.
    EXPECT_EQ((base::Bytes{gz.begin() + t, gz.end()}), (base::Bytes{0xC2, 0x41, 0x24, 0x35, 3, 0, 0, 0}));
}

TEST(Zip, StringAndByteFormsAgree) {
    const std::string text = sampleText(50);
    // This compares the compressed bytes and not just the inflated text, so both overloads must
    // produce the same header and the same deflate stream.
    EXPECT_EQ(Util::Zip(text), Util::Zip(bytesOf(text)));
}

// The gzip format lets members follow one another. A reader that stopped at the end of the first
// would return just "first,".
TEST(UnzipBytes, InflatesConcatenatedMembersInOrder) {
    base::Bytes both = Util::Zip(std::string("first,"));
    base::Bytes second = Util::Zip(std::string("second"));
    both.insert(both.end(), second.begin(), second.end());
    EXPECT_EQ(textOf(Util::UnzipBytes(both)), "first,second");
}

TEST(UnzipBytes, RejectsDataThatIsNotWholeValidGzip) {
    const base::Bytes good = Util::Zip(sampleText(200));
    struct Case {
        const char* name;
        base::Bytes data;
    };
    std::vector<Case> cases = {
        {"empty", {}},
        {"plain text", bytesOf("this is not gzip at all")},
        {"header only", base::Bytes(good.begin(), good.begin() + 10)},
        {"cut in the middle", base::Bytes(good.begin(), good.begin() + good.size() / 2)},
        {"trailer missing", base::Bytes(good.begin(), good.end() - 8)},
        {"last byte missing", base::Bytes(good.begin(), good.end() - 1)},
    };
    // The trailer's checksum takes the bytes at size - 8 to size - 5, so this flips a bit in its
    // third byte and leaves the deflate data intact.
    base::Bytes badCrc = good;
    badCrc[badCrc.size() - 6] ^= 0x01;
    cases.push_back({"wrong checksum", badCrc});
    base::Bytes badLength = good;
    // The last byte is the top byte of the stored length, so flipping its lowest bit puts the
    // length off by 16777216 while the checksum still matches.
    badLength[badLength.size() - 1] ^= 0x01;
    cases.push_back({"wrong length", badLength});
    base::Bytes flipped = good;
    flipped[good.size() / 2] ^= 0xFF;
    cases.push_back({"corrupt deflate data", flipped});
    base::Bytes trailing = good;
    // A further member would have to begin with 1F, so "x" cannot be taken for one, unlike the
    // concatenated data accepted above.
    trailing.push_back('x');
    cases.push_back({"garbage after the member", trailing});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // std::length_error derives from std::logic_error and not from std::runtime_error, so
        // neither handler hides the other. Bad data has to be told apart from data over the bound,
        // and its message has to name the function.
        try {
            Util::UnzipBytes(c.data);
            ADD_FAILURE() << "no error";
        } catch (const std::length_error&) {
            ADD_FAILURE() << "reported as too long";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("UnzipBytes"), std::string::npos) << e.what();
        }
        // The text form must fail as well, not decode whatever was inflated before the error.
        EXPECT_THROW(Util::Unzip(c.data), std::runtime_error);
    }
}

TEST(UnzipBytes, BoundAdmitsExactlyTheInflatedSize) {
    const base::Bytes data = bytesOf(sampleText(3000));
    const base::Bytes gz = Util::Zip(data);
    // The bound is inclusive: the exact size passes and one byte less throws.
    EXPECT_EQ(Util::UnzipBytes(gz, data.size()), data);
    EXPECT_THROW(Util::UnzipBytes(gz, data.size() - 1), std::length_error);
    EXPECT_THROW(Util::UnzipBytes(gz, 0), std::length_error);
    // Zero is a real bound and does not mean "no limit": the call above throws with it, while a
    // member holding nothing still fits.
    EXPECT_EQ(Util::UnzipBytes(Util::Zip(base::Bytes{}), 0), base::Bytes{});
}

TEST(UnzipBytes, BoundCoversAllConcatenatedMembers) {
    base::Bytes gz = Util::Zip(base::Bytes(3000, 'x'));
    base::Bytes more = Util::Zip(base::Bytes(3000, 'y'));
    gz.insert(gz.end(), more.begin(), more.end());
    // The bound applies to the sum, 3000 + 3000. If it were applied to each member alone, 5999
    // would pass too.
    EXPECT_EQ(Util::UnzipBytes(gz, 6000).size(), 6000u);
    EXPECT_THROW(Util::UnzipBytes(gz, 5999), std::length_error);
}

// The size trailer is the sender's word only: a lie in either direction
// changes neither the result nor the bound.
TEST(UnzipBytes, SizeTrailerIsOnlyAHint) {
    const base::Bytes data = bytesOf(sampleText(5000));
    base::Bytes gz = Util::Zip(data);
    // Returns a copy of gz whose last four bytes hold the given size, low byte first: 16 becomes
    // 10 00 00 00. Since gz itself stays as it was, each call starts from the true member.
    auto setTrailer = [&](std::uint32_t size) {
        base::Bytes lied = gz;
        for (int i = 0; i < 4; ++i) lied[lied.size() - 4 + i] = static_cast<std::uint8_t>(size >> (8 * i));
        return lied;
    };
    // A trailer that understates the size: inflating grows past it, and the
    // member then fails its own length check.
    EXPECT_THROW(Util::UnzipBytes(setTrailer(16)), std::runtime_error);
    // A trailer claiming 4 GiB: inflating stays within the bound given, and
    // the lie is caught there rather than allocated.
    EXPECT_THROW(Util::UnzipBytes(setTrailer(0xFFFFFFFFu), data.size()), std::runtime_error);
    // The text is far longer than 100 bytes, so the bound is hit while inflating, before the
    // trailer can be checked; hence length_error here and runtime_error above.
    EXPECT_THROW(Util::UnzipBytes(setTrailer(0xFFFFFFFFu), 100), std::length_error);
}

TEST(UnzipBytes, GrowsPastAnUnderstatedHintForLargeOutput) {
    // Two members: the hint is the last member's size, far below the total.
    base::Bytes gz = Util::Zip(base::Bytes(2'000'000, 'a'));
    // This member's trailer says 3, against a total of 2,000,003 bytes.
    base::Bytes tail = Util::Zip(std::string("end"));
    gz.insert(gz.end(), tail.begin(), tail.end());
    base::Bytes out = Util::UnzipBytes(gz, 2'000'003);
    ASSERT_EQ(out.size(), 2'000'003u);
    // The last four bytes span the join, one "a" from the first member and then the whole second
    // one, so a byte lost or repeated there would show.
    EXPECT_EQ(textOf(base::Bytes(out.end() - 4, out.end())), "aend");
}

class GzipTool : public testing::Test {
protected:
    TempDir dir;
};

TEST_F(GzipTool, SystemGzipReadsWhatZipWrites) {
    const std::string text = sampleText(4000);
    base::Bytes gz = Util::Zip(text);
    auto file = dir.write("data.gz", textOf(gz));
    // With -dc gzip decompresses to standard output, so the output can be compared with the text
    // directly.
    auto r = testing_support::runProgram("gzip", {"-dc", file.string()}, 30);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, text);
    EXPECT_EQ(testing_support::runProgram("gzip", {"-t", file.string()}, 30).status, 0);
}

TEST_F(GzipTool, UnzipBytesReadsWhatSystemGzipWrites) {
    const std::string text = sampleText(4000);
    auto plain = dir.write("data.txt", text);
    // -6 as our writer; the default keeps the file name in the header, an
    // optional field a reader must step over.
    auto r = testing_support::runProgram("gzip", {"-6", "-k", plain.string()}, 30);
    ASSERT_EQ(r.status, 0) << r.out;
    // gzip puts its result beside the input under the same name plus ".gz"; -k keeps it from
    // deleting the input.
    const std::string gz = TempDir::read(plain.string() + ".gz");
    // Byte 3 holds the header flags, and 0x08 marks a stored file name. Without that field the
    // test would not show that the reader can step over it, so it stops here.
    ASSERT_NE(static_cast<unsigned char>(gz[3]) & 0x08, 0) << "expected a stored file name";
    EXPECT_EQ(textOf(Util::UnzipBytes(bytesOf(gz))), text);
}

}  // namespace
