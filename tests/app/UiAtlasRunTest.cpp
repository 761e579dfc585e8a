// UiAtlasRunTest — a window of the UI package shows sprites of an atlas the
// game has not loaded: the toolkit requests the atlas, the game's bootstrap
// loads it from its bundle, and the screenshot shows the sprites.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "GameDirectory.h"
#include "platform/engine/ImageCodec.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

engine::DecodedImage decodeFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const base::Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return engine::image_codec::decode(bytes);
}

std::array<int, 3> pixel(const engine::DecodedImage& image, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4;
    return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2]};
}

TEST(UiAtlasRun, AnImageOfAnAtlasNotLoadedRequestsItAndTheScreenshotShowsTheSprite) {
    app_testing::GameDirectory game;
    const fs::path package = game.source() / "UI" / "Main" / "Main.uipackage";
    std::string text = TempDir::read(package);
    const std::size_t windowEnd = text.rfind("</component>");
    ASSERT_NE(windowEnd, std::string::npos);
    text.insert(windowEnd, R"(<image name="_orange" x="0" y="1200" width="100" height="100" atlas="Common" sprite="button_orange"/>
    <image name="_blue" x="650" y="1200" atlas="Common" sprite="button_blue"/>
    <image name="_none" x="300" y="1200" atlas="Common" sprite="no_such_sprite"/>
  )");
    std::ofstream(package) << text;
    game.pack();

    const fs::path shot = game.root() / "shot.png";
    const auto run = game.run({"--frames", "6", "--fast", "--screenshot", "6:" + shot.string(), "--ui-dump"});
    ASSERT_EQ(run.status, 0) << run.out;
    // Sized by its sprite, when the element gives no size.
    EXPECT_NE(run.out.find("image \"_blue\" 650,1200 32x32"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("[warning] the sprite atlas \"Common\" has no sprite \"no_such_sprite\""), std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("[error]"), std::string::npos) << run.out;

    const auto atlas = decodeFile(game.source() / "uiatlas" / "Common" / "Common.png");
    const auto screen = decodeFile(shot);
    ASSERT_EQ(screen.width, 1080);
    // Design units are 1.44 screen pixels; the middle of each image shows
    // the middle of its sprite (orange at texel 32,0, blue at 0,0, 32 wide).
    EXPECT_EQ(pixel(screen, 72, 1800), pixel(atlas, 48, 16)) << "button_orange";
    EXPECT_EQ(pixel(screen, 959, 1751), pixel(atlas, 16, 16)) << "button_blue";
    EXPECT_NE(pixel(atlas, 48, 16), pixel(atlas, 16, 16)) << "the two sprites differ";
}

}  // namespace
