// videoLength — the movie header's duration over its time scale, found
// through the box structure whatever sits before it, and a clear refusal
// for files whose boxes do not hold a usable header.
#include "PackFixture.h"

#include <gmock/gmock.h>

#include <span>
#include <stdexcept>

#include "pack/VideoLength.h"

namespace pack_test {
namespace {

using KSFramework::videoLength;
using testing::HasSubstr;

// Builds small movie files in memory as nested boxes and checks the seconds that videoLength reads
// from them, or the std::invalid_argument it throws. wideHeader makes the 64-bit form of the movie
// header, and lengthOf passes the bytes of a string on as a span.
std::string bigEndian64(std::uint64_t value) {
    return bigEndian32(static_cast<std::uint32_t>(value >> 32)) + bigEndian32(static_cast<std::uint32_t>(value));
}

// A version-1 movie header: 64-bit times and duration.
std::string wideHeader(std::uint32_t timescale, std::uint64_t duration) {
    // The version byte and three flag bytes come first, then two times left at zero, the time
    // scale and the duration. The 80 zero bytes fill the rest of the header.
    return box("mvhd", std::string(1, '\1') + std::string(3, '\0') + bigEndian64(0) + bigEndian64(0) +
                           bigEndian32(timescale) + bigEndian64(duration) + std::string(80, '\0'));
}

double lengthOf(const std::string& file) {
    return videoLength(std::span(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()));
}

TEST(VideoLength, IsTheDurationOverTheTimeScale) {
    EXPECT_DOUBLE_EQ(lengthOf(mp4(1000, 2500)), 2.5);
    EXPECT_DOUBLE_EQ(lengthOf(mp4(600, 90)), 0.15);
    // Thirty hours at 90000 units a second are 9,720,000,000 units, more than 32 bits can hold.
    EXPECT_DOUBLE_EQ(lengthOf(box("moov", wideHeader(90000, 90000ull * 3600 * 30))), 3600.0 * 30);
}

TEST(VideoLength, FindsTheHeaderPastOtherBoxesOfEitherSizeForm) {
    // A box with a 64-bit size and one running to the end of the file.
    const std::string large = bigEndian32(1) + "free" + bigEndian64(16 + 5) + "xxxxx";
    // The "udta" box before the header holds plain text and no box, so it has to be skipped by its
    // size. 50 units at 25 a second give 2 seconds.
    const std::string moov = box("moov", box("udta", "meta") + wideHeader(25, 50));
    EXPECT_DOUBLE_EQ(lengthOf(box("ftyp", "qt  ") + large + moov), 2.0);
    // A size of 0 lets the box run to the end of the file. The size of 1 in large says that a
    // 64-bit size follows the type: 16 header bytes and 5 of content.
    EXPECT_DOUBLE_EQ(lengthOf(large + bigEndian32(0) + "moov" + wideHeader(10, 5)), 0.5);
}

struct BadMovie {
    const char* name;
    std::string file;
    const char* fragment;
};

TEST(VideoLength, RefusesFilesWithoutAUsableMovieHeader) {
    // Stops right after the time scale, so the duration is missing.
    const std::string header = box("mvhd", std::string(4, '\0') + std::string(8, '\0') + bigEndian32(1000));
    // Sizes are chosen to miss narrowly or plainly: 4 is less than the 8 bytes of size and type,
    // and 400 exceeds the 13 bytes present. In the version-0 headers, 12 zero bytes cover version,
    // flags and two 32-bit times; a duration of all ones means unknown.
    const BadMovie cases[] = {
        {"empty", "", "no movie box"},
        {"no movie box", box("ftyp", "isom") + box("mdat", "frames"), "no movie box"},
        {"movie box without header", box("moov", box("trak", "")), "no movie header"},
        {"box larger than the file", bigEndian32(400) + "moov" + "short", "does not fit in the file"},
        {"box smaller than its header", bigEndian32(4) + "moov", "does not fit in the file"},
        {"64-bit size cut off", bigEndian32(1) + "moov" + "abc", "is cut off"},
        {"header cut off", box("moov", header), "the movie header is cut off"},
        {"no time scale", box("moov", box("mvhd", std::string(12, '\0') + bigEndian32(0) + bigEndian32(5))),
         "no time scale"},
        {"unknown duration", box("moov", box("mvhd", std::string(12, '\0') + bigEndian32(1) + bigEndian32(~0u))),
         "duration unknown"},
        {"unknown version", box("moov", box("mvhd", std::string(1, '\2') + std::string(40, '\0'))),
         "unknown version 2"},
    };
    for (const BadMovie& movie : cases) {
        try {
            lengthOf(movie.file);
            // Does not end the test, so the remaining cases still run.
            ADD_FAILURE() << movie.name << ": a length came out";
        } catch (const std::invalid_argument& e) {
            EXPECT_THAT(e.what(), HasSubstr(movie.fragment)) << movie.name;
        }
    }
}

}  // namespace
}  // namespace pack_test
