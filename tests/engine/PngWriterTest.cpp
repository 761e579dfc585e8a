// PngWriterTest — PNG files written from RGBA pixels decode to the same
// pixels whatever filter each row takes, have well-formed chunks with the
// right CRCs, and compress what is flat.
#include "platform/engine/ImageCodec.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::image_codec::decode;
using engine::image_codec::encodePng;

using Pixel = std::function<std::uint32_t(int x, int y)>;

// Lays the pixels out row by row, four bytes each, with the highest byte of the value as red and
// the lowest as alpha: 0x12345678 becomes 12 34 56 78.
base::Bytes image(int width, int height, const Pixel& pixel) {
    base::Bytes rgba;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixel(x, y);
            rgba.insert(rgba.end(), {std::uint8_t(p >> 24), std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p)});
        }
    return rgba;
}

// The casts come before the shifts so that a first byte of 0x80 or more does not reach the sign
// bit of an int. Four readable bytes are required at the pointer.
std::uint32_t bigEndian(const std::uint8_t* at) {
    return std::uint32_t(at[0]) << 24 | std::uint32_t(at[1]) << 16 | std::uint32_t(at[2]) << 8 | at[3];
}

// The size counts the chunk's data alone, without the 12 bytes of length, type and CRC around it.
struct Chunk {
    std::string type;
    std::size_t size;
};

// The chunks after the signature; fails the test on a bad length or CRC.
std::vector<Chunk> chunksOf(const base::Bytes& png) {
    std::vector<Chunk> chunks;
    for (std::size_t at = 8; at < png.size();) {
        EXPECT_LE(at + 12, png.size());
        // An EXPECT records the failure but carries on, so the break is what prevents reading past
        // the end.
        if (at + 12 > png.size()) break;
        const std::size_t size = bigEndian(&png[at]);
        EXPECT_LE(at + 12 + size, png.size());
        if (at + 12 + size > png.size()) break;
        // A PNG CRC covers the type and the data but not the length field, hence the start at +4
        // and the size + 4.
        const auto crc = static_cast<std::uint32_t>(crc32(0, &png[at + 4], static_cast<uInt>(size + 4)));
        const std::string type(png.begin() + static_cast<std::ptrdiff_t>(at + 4),
                               png.begin() + static_cast<std::ptrdiff_t>(at + 8));
        EXPECT_EQ(bigEndian(&png[at + 8 + size]), crc) << "the CRC of " << type;
        chunks.push_back({type, size});
        // IHDR with 13 data bytes starts at 8, so the next chunk starts at 8 + 12 + 13 = 33.
        at += 12 + size;
    }
    return chunks;
}

TEST(PngWriter, DecodesToTheSamePixels) {
    // The fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 random(7);
    const std::vector<std::uint32_t> noise = [&] {
        std::vector<std::uint32_t> values(97 * 61);
        for (auto& value : values) value = static_cast<std::uint32_t>(random());
        return values;
    }();
    struct Case {
        const char* name;
        int width, height;
        Pixel pixel;
    };
    // The gradients divide by 299 so that 300 steps run from 0 to exactly 255. The one-row and
    // one-column products wrap modulo 2^32, which unsigned arithmetic allows.
    const Case cases[] = {
        {"one pixel", 1, 1, [](int, int) { return 0x12345678u; }},
        {"flat", 64, 48, [](int, int) { return 0x204060ffu; }},
        {"gradient across", 300, 20, [](int x, int) { return std::uint32_t(x * 255 / 299) << 24 | 0x8000ffu; }},
        {"gradient down", 20, 300, [](int, int y) { return std::uint32_t(y * 255 / 299) << 16 | 0x400000ffu; }},
        {"stripes and transparency", 40, 40,
         [](int x, int y) { return (x / 3 + y / 5) % 2 ? 0xff000080u : 0x00ff0000u; }},
        {"noise", 97, 61, [&](int x, int y) { return noise[static_cast<std::size_t>(y * 97 + x)]; }},
        {"one row", 513, 1, [](int x, int) { return std::uint32_t(x) * 2654435761u; }},
        {"one column", 1, 513, [](int, int y) { return std::uint32_t(y) * 2654435761u; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const base::Bytes rgba = image(c.width, c.height, c.pixel);
        const base::Bytes png = encodePng(c.width, c.height, rgba);
        const engine::DecodedImage decoded = decode(png);
        EXPECT_EQ(decoded.width, c.width);
        EXPECT_EQ(decoded.height, c.height);
        // Compared byte for byte, so colour under zero alpha must survive too: the stripes contain
        // 00 ff 00 00, a fully transparent green.
        EXPECT_EQ(decoded.rgba, rgba);

        const base::Bytes signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        ASSERT_GE(png.size(), 8u);
        EXPECT_EQ(base::Bytes(png.begin(), png.begin() + 8), signature);
        const std::vector<Chunk> chunks = chunksOf(png);
        // This also makes the fixed offsets below valid. Being an ASSERT, it ends the whole test
        // and not just this case.
        ASSERT_EQ(chunks.size(), 3u);
        EXPECT_EQ(chunks[0].type, "IHDR");
        EXPECT_EQ(chunks[0].size, 13u);
        // Eight signature bytes, four of length and four of type put the width at 16 and the
        // height at 20.
        EXPECT_EQ(bigEndian(&png[16]), std::uint32_t(c.width));
        EXPECT_EQ(bigEndian(&png[20]), std::uint32_t(c.height));
        EXPECT_EQ(chunks[1].type, "IDAT");
        EXPECT_EQ(chunks[2].type, "IEND");
        EXPECT_EQ(chunks[2].size, 0u);
    }
}

TEST(PngWriter, FlatAreasAndGradientsCompress) {
    // 1 MB of pixels each.
    const base::Bytes flat = image(512, 512, [](int, int) { return 0x336699ffu; });
    // Halving the coordinates spreads 0 to 255 over 512 pixels, so red changes at every second
    // column and green at every second row.
    const base::Bytes gradient = image(512, 512, [](int x, int y) { return std::uint32_t(x / 2) << 24 | std::uint32_t(y / 2) << 16 | 0xffu; });
    EXPECT_LT(encodePng(512, 512, flat).size(), 4'000u);
    EXPECT_LT(encodePng(512, 512, gradient).size(), 40'000u);
}

TEST(PngWriter, RefusesPixelsThatDoNotMatchTheSize) {
    EXPECT_THROW(encodePng(4, 4, base::Bytes(4 * 4 * 4 - 1)), std::invalid_argument);
    // Zero width needs zero bytes, so the empty buffer does match the size; the refusal has to
    // come from the dimension itself.
    EXPECT_THROW(encodePng(0, 4, base::Bytes()), std::invalid_argument);
}

}  // namespace
