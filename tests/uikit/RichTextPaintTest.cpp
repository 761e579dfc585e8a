// RichTextPaintTest — a rich text paints the images of its emoji table in
// place of those code points' glyphs, one square of the line's height each.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "UiKitFixture.h"
#include "platform/ui/Painter.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Root.h"
#include "platform/ui/Stage.h"

namespace {

// The bounding box of the pixels of one colour, and how many there are.
struct Found {
    int count = 0, left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};
Found pixelsOf(const ui::Canvas& canvas, ui::Color color) {
    Found found;
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x)
            if (canvas.pixel(x, y) == color) {
                ++found.count;
                found.left = std::min(found.left, x), found.right = std::max(found.right, x + 1);
                found.top = std::min(found.top, y), found.bottom = std::max(found.bottom, y + 1);
            }
    return found;
}

class RichTextPaintTest : public UiKitFixture {
protected:
    void SetUp() override {
        UiKitFixture::SetUp();
        addMain();
        engine.settings().screenWidth = 300;
        engine.settings().screenHeight = 100;
        ui::Root::setContentScaleFactor(300, 100, ui::ScreenMatchMode::MatchWidth);
        ui::Stage::instantiate();
        text = std::make_shared<ui::RichText>();
        text->setSize(300, 100);
        text->fontSize = 40;
        text->color = green;
        text->setText("A\xF0\x9F\x98\x80" "B");  // A, U+1F600, B
        ui::Stage::instance().root().addChild(text);
    }
    ui::Canvas paint() const { return ui::Painter::render(ui::Stage::instance().root()); }

    static constexpr ui::Color green{0, 255, 0, 255}, red{255, 0, 0, 255};
    std::shared_ptr<ui::RichText> text;
};

TEST_F(RichTextPaintTest, EmojiOfTheTableAreTheirImagesBetweenTheGlyphs) {
    text->emojies = std::make_shared<ui::EmojiTable>();
    (*text->emojies)[0x1F600] = {"ui://Main/logo"};
    (*text->emojies)['B'] = {"ui://Main/no_such_item"};  // names no image: stays a glyph
    const ui::Canvas canvas = paint();
    const Found image = pixelsOf(canvas, red), glyphs = pixelsOf(canvas, green);
    ASSERT_GT(image.count, 0) << "the emoji's image is painted";
    EXPECT_EQ(image.count, (image.right - image.left) * (image.bottom - image.top)) << "a filled box";
    EXPECT_EQ(image.right - image.left, image.bottom - image.top) << "a square";
    EXPECT_EQ(image.bottom - image.top, 40) << "as high as the line: the font size";
    ASSERT_GT(glyphs.count, 0);
    EXPECT_LT(glyphs.left, image.left) << "A before it";
    EXPECT_GT(glyphs.right, image.right) << "B after it";

    // A later addition to the shared table shows at once.
    (*text->emojies)['A'] = {"ui://Main/logo"};
    EXPECT_GT(pixelsOf(paint(), red).count, image.count);
}

TEST_F(RichTextPaintTest, WithoutATableEveryCodePointIsAGlyph) {
    EXPECT_EQ(pixelsOf(paint(), red).count, 0);
    EXPECT_GT(pixelsOf(paint(), green).count, 0);
}

}  // namespace
