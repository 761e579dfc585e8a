// TextRasterTest — glyphs are clipped to the text's box and the canvas, only
// what shows is rasterised, and no size is rasterised past the bound.
#include <gtest/gtest.h>

#include <string>

#include "base/BuildSettings.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Painter.h"
#include "platform/ui/Root.h"
#include "platform/ui/Stage.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextRaster.h"

namespace {

// White ink on black paper lets the red channel alone tell whether a pixel was painted, which the
// checks below rely on.
const ui::Color kInk{255, 255, 255, 255};
const ui::Color kPaper{0, 0, 0, 255};

// EXPECT is used because the ASSERT macros can only stand in functions returning void. Without the
// font the failure is recorded, and the caller goes on with an empty path.
std::string fontFile() {
    const std::string file = ui::Fonts::resolve(ui::Fonts::DefaultFontName)->file;
    EXPECT_FALSE(file.empty()) << "the default font is not installed";
    return file;
}

bool inked(const ui::Canvas& canvas) {
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x)
            if (canvas.pixel(x, y).r != 0) return true;
    return false;
}

TEST(TextRasterTest, ClippedTextShowsExactlyThePixelsOfTheWholeTextInsideTheBox) {
    ui::Canvas whole(200, 80, kPaper), clipped(200, 80, kPaper);
    // A box is x, y, width and height. Both boxes start at (10, 10) with left and top alignment,
    // so the glyphs lie at the same place and only the clipping differs.
    ui::drawText(whole, fontFile(), "Hgjq@W", 48, kInk, ui::Align::Left, {10, 10, 190, 70}, ui::VertAlign::Top);
    // The box cuts through glyphs on its right and bottom edges.
    ui::drawText(clipped, fontFile(), "Hgjq@W", 48, kInk, ui::Align::Left, {10, 10, 67, 38}, ui::VertAlign::Top);
    ASSERT_TRUE(inked(clipped));
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 200; ++x) {
            // The small box covers x from 10 up to but not including 10 + 67 = 77, and y from 10
            // up to 10 + 38 = 48. Outside it the paper must be untouched.
            const bool inside = x >= 10 && x < 77 && y >= 10 && y < 48;
            ASSERT_EQ(clipped.pixel(x, y).r, inside ? whole.pixel(x, y).r : 0) << x << "," << y;
        }
}

TEST(TextRasterTest, TextCutByTheCanvasEdgeMatchesTheSameTextShifted) {
    // Drawn 25 left and 15 above the canvas, the glyphs are rasterised from
    // inside their own bitmaps: each pixel is the unshifted one's.
    ui::Canvas reference(240, 100, kPaper), cut(240, 100, kPaper);
    ui::drawText(reference, fontFile(), "Wavy", 60, kInk, ui::Align::Left, {0, 0, 240, 100}, ui::VertAlign::Top);
    ui::drawText(cut, fontFile(), "Wavy", 60, kInk, ui::Align::Left, {-25, -15, 240, 100}, ui::VertAlign::Top);
    ASSERT_TRUE(inked(cut));
    // The loops stop where the shifted position would leave the reference canvas, so only pixels
    // present in both pictures are compared.
    for (int y = 0; y + 15 < 100; ++y)
        for (int x = 0; x + 25 < 240; ++x) ASSERT_EQ(cut.pixel(x, y).r, reference.pixel(x + 25, y + 15).r) << x << "," << y;
}

TEST(TextRasterTest, HugeTextRasterisesNoMoreThanItsBoxShows) {
    const std::string text(200, 'M');
    ui::Canvas canvas(300, 200, kPaper);
    const ui::TextBox box{20, 20, 100, 100};
    // The last size is close to the largest float, so merely doubling it overflows to infinity.
    // The size has to be bounded before positions are worked out from it.
    for (const float size : {5000.0f, 100000.0f, 3.0e38f}) {
        // drawText returns how many pixels it rasterised, which shows the work done and not just
        // the result. The canvas is kept for all three sizes, so the check after the loop covers
        // every one of them.
        const std::size_t rasterised = ui::drawText(canvas, fontFile(), text, size, kInk, ui::Align::Left, box);
        // A glyph's window is within the box; at most a few glyphs overlap it.
        EXPECT_LE(rasterised, 3u * 100u * 100u) << size;
    }
    // Nothing painted outside the box.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            if (x < 20 || x >= 120 || y < 20 || y >= 120) {
                ASSERT_EQ(canvas.pixel(x, y).r, 0) << x << "," << y;
            }
}

// Equal pixels in the whole canvas show that a size of 100000 is not only limited but also laid
// out and centred as size 40.
TEST(TextRasterTest, TextTallerThanTheBoundIsDrawnAtTheBound) {
    KSFramework::BuildSettings::Set("MaxTextPixelHeight", "40");
    ui::Canvas atBound(300, 100, kPaper), beyond(300, 100, kPaper);
    ui::drawText(atBound, fontFile(), "Ab", 40, kInk, ui::Align::Center, {0, 0, 300, 100});
    ui::drawText(beyond, fontFile(), "Ab", 100000, kInk, ui::Align::Center, {0, 0, 300, 100});
    ASSERT_TRUE(inked(beyond));
    EXPECT_EQ(beyond.rgba, atBound.rgba);
    // The changed setting takes effect at the next draw. A value that is no number is refused even
    // for a text of size 10, which would be under the old bound anyway.
    KSFramework::BuildSettings::Set("MaxTextPixelHeight", "big");
    EXPECT_THROW(ui::drawText(beyond, fontFile(), "Ab", 10, kInk, ui::Align::Left, {0, 0, 300, 100}), std::invalid_argument);
}

TEST(TextRasterTest, TextOutsideTheCanvasRasterisesNothing) {
    ui::Canvas canvas(50, 50, kPaper);
    // 1e30 does not fit into an int, and converting it would be undefined behaviour, so such a box
    // must be ruled out while it is still in floats. The next two cases are a box starting right
    // of the 50 pixel canvas and a box with no width.
    EXPECT_EQ(ui::drawText(canvas, fontFile(), "far away", 5000, kInk, ui::Align::Left, {1e30f, 0, 100, 100}), 0u);
    EXPECT_EQ(ui::drawText(canvas, fontFile(), "far away", 30, kInk, ui::Align::Left, {60, 0, 100, 100}), 0u);
    EXPECT_EQ(ui::drawText(canvas, fontFile(), "empty box", 30, kInk, ui::Align::Left, {0, 0, 0, 50}), 0u);
    EXPECT_FALSE(inked(canvas));
}

TEST(TextRasterTest, TheStageShowsAHugeTextOnlyInsideItsBox) {
    engine::Engine engine;
    // The screen size is set before the stage is made and decides the size of the picture rendered
    // at the end.
    engine.settings().screenWidth = 120;
    engine.settings().screenHeight = 90;
    ui::Stage::instantiate();
    ui::Root& root = ui::Stage::instance().root();
    auto text = std::make_shared<ui::TextField>();
    text->x = 10, text->y = 20, text->width = 50, text->height = 40;
    text->fontSize = 100000;
    text->color = kInk;
    text->align = ui::Align::Center;
    std::string blocks;
    // The count is odd, so with centred text the middle of a block, and not the join between two,
    // falls on the middle of the box.
    for (int i = 0; i < 201; ++i) blocks += "\u2588";  // full blocks: ink wherever the box falls
    text->setText(blocks);
    root.addChild(text);
    const ui::Canvas picture = ui::Painter::render(root);
    ASSERT_TRUE(inked(picture));
    // The field at (10, 20) with size 50 by 40 ends before x = 60 and y = 60; the loop runs over
    // the rendered picture's own size.
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (x < 10 || x >= 60 || y < 20 || y >= 60) {
                ASSERT_EQ(picture.pixel(x, y).r, 0) << x << "," << y;
            }
}

}  // namespace
