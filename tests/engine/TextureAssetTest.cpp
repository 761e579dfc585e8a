// Textures: PNG and JPEG decoding, the refusal of anything else, reloading
// a texture from a downloaded picture, and JPEG encoding; sprite atlases over
// them and the late atlas request.
#include "BundleTestFiles.h"

#include "platform/engine/FormatError.h"
#include "platform/engine/ImageCodec.h"
#include "platform/engine/SpriteAtlas.h"
#include "platform/engine/SpriteAtlasRequests.h"
#include "platform/engine/Texture2D.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using base::Bytes;
using engine::FormatError;
using engine::Texture2D;

namespace {

// Largest difference between two equally long pixel blocks.
int maxDifference(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    // Walks the length of a, so b must be at least as long. The values are widened to int before
    // subtracting, so 3 against 5 counts as 2, and empty blocks give 0.
    int worst = 0;
    for (std::size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
    return worst;
}

TEST(Texture, DecodesPngExactlyAndJpegClosely) {
    auto png = Texture2D::decode("p", bundle_test::png(5, 7));
    EXPECT_EQ(png->width(), 5);
    EXPECT_EQ(png->height(), 7);
    // PNG is lossless, so the pixels have to match the generated gradient byte for byte.
    EXPECT_EQ(Bytes(png->pixels().begin(), png->pixels().end()), bundle_test::gradient(5, 7));

    auto jpeg = Texture2D::decode("j", bundle_test::jpeg(16, 16));
    EXPECT_EQ(jpeg->width(), 16);
    EXPECT_EQ(jpeg->height(), 16);
    // JPEG is lossy, so each channel value may be off by up to 23 out of 255.
    EXPECT_LT(maxDifference(jpeg->pixels(), bundle_test::gradient(16, 16)), 24);
}

TEST(Texture, RefusesWhatIsNotAReadablePngOrJpeg) {
    Bytes cutPng = bundle_test::png(16, 16);
    // The closing IEND chunk takes 12 bytes, so cutting 20 also removes the last 8 bytes of the
    // chunk before it.
    cutPng.resize(cutPng.size() - 20);
    Bytes cutJpeg = bundle_test::jpeg(16, 16);
    // Forty bytes keep the JPEG signature but end long before the picture data is complete.
    cutJpeg.resize(40);
    // A PNG header announcing a picture wider than any texture.
    Bytes huge = bundle_test::png(1, 1);
    // The width is a big-endian number that follows the 8-byte signature and the 4-byte length and
    // 4-byte type of the header chunk, hence offset 16. The bytes 00 01 00 00 read as 65536.
    huge[16] = 0x00, huge[17] = 0x01, huge[18] = 0x00, huge[19] = 0x00;  // width 65536
    const struct {
        const char* label;
        Bytes data;
    } cases[] = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"bitmap", {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0}},
        {"cut png", cutPng},
        {"cut jpeg", cutJpeg},
        {"too wide", huge},
    };
    for (const auto& c : cases) {
        // The same data goes through both ways in: decode throws because it has no texture to
        // return, while loadImage reports false.
        EXPECT_THROW(Texture2D::decode("bad", c.data), FormatError) << c.label;
        Texture2D texture("kept", 2, 2);
        EXPECT_FALSE(texture.loadImage(c.data)) << c.label;
        // A failed load leaves the existing texture as it was, here still 2 wide.
        EXPECT_EQ(texture.width(), 2) << c.label;
    }
}

TEST(Texture, LoadImageReplacesSizeAndPixels) {
    // Starts larger than the picture, so a load that kept the old size or only overwrote part of
    // the pixels would be noticed.
    Texture2D texture("avatar", 300, 300);
    ASSERT_TRUE(texture.loadImage(bundle_test::png(3, 2)));
    EXPECT_EQ(texture.width(), 3);
    EXPECT_EQ(texture.height(), 2);
    EXPECT_EQ(Bytes(texture.pixels().begin(), texture.pixels().end()), bundle_test::gradient(3, 2));
}

TEST(Texture, EncodesToJpegThatDecodesBack) {
    Texture2D texture("shot", 16, 8, bundle_test::gradient(16, 8));
    const Bytes jpeg = texture.encodeToJpeg(90);
    // Stops the test before the two signature bytes are read from a buffer too short to hold them.
    ASSERT_GE(jpeg.size(), 3u);
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);  // start of image
    auto back = Texture2D::decode("back", jpeg);
    EXPECT_EQ(back->width(), 16);
    EXPECT_EQ(back->height(), 8);
    EXPECT_LT(maxDifference(back->pixels(), texture.pixels()), 24);
}

TEST(Texture, RefusesSizesAndPixelBlocksThatDoNotMatch) {
    EXPECT_THROW(Texture2D("t", 0, 4), std::invalid_argument);
    // One past the largest allowed dimension, the nearest value that has to be refused.
    EXPECT_THROW(Texture2D("t", 4, engine::image_codec::MaxDimension + 1), std::invalid_argument);
    // Four pixels cannot share 15 bytes evenly, so the block cannot fit a 2 by 2 picture.
    EXPECT_THROW(Texture2D("t", 2, 2, Bytes(15)), std::invalid_argument);
}

TEST(SpriteAtlas, DecodesRegionsOverOneTexture) {
    // Region b has fractional edges and ends exactly at the picture's right border, 2.5 + 5.5 = 8.
    // It must be accepted and come back unrounded.
    const Bytes payload =
        engine::SpriteAtlas::encode(bundle_test::png(8, 8), {{"a", {0, 0, 8, 4}}, {"b", {2.5f, 4, 5.5f, 4}}});
    auto atlas = engine::SpriteAtlas::decode("sheet", payload);
    ASSERT_EQ(atlas->spriteCount(), 2u);
    EXPECT_EQ(atlas->getSprite("b")->rect(), (engine::Rect{2.5f, 4, 5.5f, 4}));
    // Sprites share the atlas's single texture object and do not hold cut-out copies.
    EXPECT_EQ(atlas->getSprite("a")->texture().get(), atlas->texture().get());

    // stb_image does not check the closing chunk's CRC: only its last four bytes may go.
    for (std::size_t keep = 0; keep < payload.size() - 4; ++keep)
        EXPECT_THROW(engine::SpriteAtlas::decode("cut", std::span(payload).first(keep)), FormatError) << keep;
}

TEST(SpriteAtlas, LateRequestsReachEverySubscribedHandler) {
    using engine::SpriteAtlasRequests;
    auto atlas = std::make_shared<engine::SpriteAtlas>(
        "common", std::make_shared<Texture2D>("common", 4, 4), std::vector<engine::SpriteRegion>{});
    std::vector<std::string> asked;
    // This handler answers every request, with null for a name it does not know. The value
    // returned by subscribe is needed later to remove the handler.
    const auto loader = SpriteAtlasRequests::subscribe([&](const std::string& name, const auto& deliver) {
        asked.push_back("loader:" + name);
        deliver(name == "common" ? atlas : nullptr);
    });
    // Records the request and never delivers, which shows that later handlers are still asked
    // after an earlier one has answered.
    const auto watcher = SpriteAtlasRequests::subscribe(
        [&](const std::string& name, const auto&) { asked.push_back("watcher:" + name); });

    std::vector<std::shared_ptr<engine::SpriteAtlas>> delivered;
    const auto collect = [&](const std::shared_ptr<engine::SpriteAtlas>& got) { delivered.push_back(got); };
    EXPECT_TRUE(SpriteAtlasRequests::request("common", collect));
    // Still true although the answer is null: the result does not say whether an atlas was found.
    EXPECT_TRUE(SpriteAtlasRequests::request("missing", collect));
    EXPECT_EQ(asked, (std::vector<std::string>{"loader:common", "watcher:common", "loader:missing", "watcher:missing"}));
    EXPECT_EQ(delivered, (std::vector<std::shared_ptr<engine::SpriteAtlas>>{atlas, nullptr}));

    // The handlers are registered globally and refer to this test's local variables, so they have
    // to be removed before the test returns.
    SpriteAtlasRequests::unsubscribe(loader);
    SpriteAtlasRequests::unsubscribe(watcher);
    delivered.clear();
    // With nobody subscribed, the request reports false and the callback is not called at all.
    EXPECT_FALSE(SpriteAtlasRequests::request("common", collect));
    EXPECT_TRUE(delivered.empty());
}

}  // namespace
