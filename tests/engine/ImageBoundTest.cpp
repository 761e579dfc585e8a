// ImageBoundTest — a small file that describes a huge image is refused from
// its header, by the decoder, the header check and texture GETs alike, and
// the bound follows the build setting.
#include "platform/engine/ImageCodec.h"

#include <zlib.h>

#include <gtest/gtest.h>

#include "base/BuildSettings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FormatError.h"
#include "platform/engine/HttpRequest.h"
#include "platform/engine/Texture2D.h"
#include "support/FrameWait.h"
#include "support/TempDir.h"

namespace engine {
namespace {

class Host : public Component {};

void appendBigEndian(base::Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void appendChunk(base::Bytes& out, const char* type, const base::Bytes& data) {
    appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    base::Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    appendBigEndian(out, static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

// A PNG whose header says width x height RGBA pixels; its data is one empty
// row, so a decoder that believed the header would take the memory first.
base::Bytes pngHeaderOf(std::uint32_t width, std::uint32_t height) {
    base::Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    base::Bytes header;
    appendBigEndian(header, width);
    appendBigEndian(header, height);
    header.insert(header.end(), {8, 6, 0, 0, 0});
    appendChunk(png, "IHDR", header);
    base::Bytes row(1, 0), packed(64);
    uLongf packedSize = packed.size();
    compress(packed.data(), &packedSize, row.data(), static_cast<uLong>(row.size()));
    packed.resize(packedSize);
    appendChunk(png, "IDAT", packed);
    appendChunk(png, "IEND", {});
    return png;
}

std::string refusal(const base::Bytes& file) {
    try {
        image_codec::probe(file);
    } catch (const FormatError& error) {
        return error.what();
    }
    return "";
}

TEST(ImageBoundTest, PixelCountIsCheckedFromTheHeaderAgainstTheSetting) {
    Engine engine;
    const std::string tooLarge = "an image of 16384 x 16384 pixels is larger than the 16777216 pixels the build setting "
                                 "\"MaxImagePixels\" allows";
    const base::Bytes huge = pngHeaderOf(16384, 16384);
    EXPECT_EQ(refusal(huge), tooLarge);
    EXPECT_THROW(image_codec::decode(huge), FormatError);
    EXPECT_FALSE(Texture2D("t", 1, 1).loadImage(huge));

    // 4096 x 4096 is the default's edge; 4097 x 4096 is past it.
    EXPECT_EQ(refusal(pngHeaderOf(4096, 4096)), "");
    EXPECT_NE(refusal(pngHeaderOf(4097, 4096)), "");

    const base::Bytes real = Texture2D("p", 8, 8).encodeToJpeg(80);
    KSFramework::BuildSettings::Set("MaxImagePixels", "64");
    EXPECT_EQ(image_codec::decode(real).width, 8);
    KSFramework::BuildSettings::Set("MaxImagePixels", "63");
    EXPECT_NE(refusal(real).find("8 x 8 pixels is larger than the 63 pixels"), std::string::npos) << refusal(real);
}

TEST(ImageBoundTest, ATextureGetOfAHugeImageFailsNamingTheBound) {
    Engine engine;
    Host* host = engine.createObject("Host")->addComponent<Host>();
    testing_support::TempDir dir;
    const base::Bytes huge = pngHeaderOf(16384, 16384);
    const auto file = dir.write("huge.png", std::string(huge.begin(), huge.end()));
    const auto request = HttpRequest::getTexture("file://" + file.string());
    host->startRoutine(HttpRequest::send(request));
    ASSERT_TRUE(testing_support::runFramesUntil(engine, [&] { return request->isDone(); }));
    EXPECT_FALSE(request->texture());
    EXPECT_NE(request->error().find("\"MaxImagePixels\""), std::string::npos) << request->error();
}

}  // namespace
}  // namespace engine
