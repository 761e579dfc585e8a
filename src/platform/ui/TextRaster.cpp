// TextRaster — glyphs from stb_truetype, blended by their coverage.
#include "platform/ui/TextRaster.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "base/Utf8.h"

namespace ui {
namespace {

struct LoadedFont {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    bool ok = false;
};

// The font files read so far, for every client of the process: a file's
// bytes never change once read and drawing only reads them, so the clients
// share one copy; the lock guards the map, never the drawing.
const LoadedFont& fontAt(const std::string& file) {
    static std::mutex guard;
    static std::map<std::string, std::unique_ptr<LoadedFont>> fonts;
    const std::lock_guard lock(guard);
    auto& slot = fonts[file];
    if (!slot) {
        slot = std::make_unique<LoadedFont>();
        std::ifstream in(file, std::ios::binary);
        slot->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        slot->ok = !slot->bytes.empty() &&
                   stbtt_InitFont(&slot->info, slot->bytes.data(), stbtt_GetFontOffsetForIndex(slot->bytes.data(), 0)) != 0;
    }
    return *slot;
}

std::vector<std::uint32_t> codePoints(const std::string& text) {
    std::vector<std::uint32_t> out;
    for (char32_t c : base::Utf8::decode(base::Utf8::lenient(text))) out.push_back(c);
    return out;
}

// How far the pen moves past the i-th code point: its advance, the kerning
// with the next one, or the cell of an image.
float advanceAfter(const LoadedFont& font, float scale, float cell, const std::vector<std::uint32_t>& glyphs,
                   std::size_t i, const InlineImages* images) {
    const auto isImage = [&](std::uint32_t c) { return images && images->has(c); };
    if (isImage(glyphs[i])) return cell;
    const int glyph = static_cast<int>(glyphs[i]);
    int width = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&font.info, glyph, &width, &bearing);
    float advance = width * scale;
    if (i + 1 < glyphs.size() && !isImage(glyphs[i + 1]))
        advance += scale * stbtt_GetCodepointKernAdvance(&font.info, glyph, static_cast<int>(glyphs[i + 1]));
    return advance;
}

void drawGlyph(Canvas& canvas, const LoadedFont& font, float scale, int glyph, float penX, float baseline, Color color) {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&font.info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return;
    std::vector<unsigned char> coverage(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    stbtt_MakeCodepointBitmap(&font.info, coverage.data(), w, h, w, scale, scale, glyph);
    const int left = static_cast<int>(std::lround(penX)) + x0;
    const int top = static_cast<int>(std::lround(baseline)) + y0;
    for (int row = 0; row < h; ++row)
        for (int column = 0; column < w; ++column)
            if (const unsigned char c = coverage[static_cast<std::size_t>(row * w + column)])
                canvas.blend(left + column, top + row, color, c / 255.0f);
}

}  // namespace

void drawText(Canvas& canvas, const std::string& fontFile, const std::string& text, float pixelHeight, Color color,
              Align align, const TextBox& box, VertAlign verticalAlign, const InlineImages* images) {
    const LoadedFont& font = fontAt(fontFile);
    if (!font.ok || text.empty() || pixelHeight <= 0) return;
    const float scale = stbtt_ScaleForPixelHeight(&font.info, pixelHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font.info, &ascent, &descent, &gap);
    const float lineHeight = (ascent - descent) * scale;
    const std::vector<std::uint32_t> glyphs = codePoints(text);
    float advance = 0;
    for (std::size_t i = 0; i < glyphs.size(); ++i) advance += advanceAfter(font, scale, lineHeight, glyphs, i, images);
    float penX = align == Align::Left ? box.x : align == Align::Center ? box.x + (box.width - advance) / 2 : box.x + box.width - advance;
    const float room = box.height - lineHeight;
    const float top = verticalAlign == VertAlign::Top ? 0 : verticalAlign == VertAlign::Middle ? room / 2 : room;
    const float baseline = box.y + top + ascent * scale;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        if (images && images->has(glyphs[i]))
            images->draw(glyphs[i], TextBox{penX, box.y + top, lineHeight, lineHeight});
        else
            drawGlyph(canvas, font, scale, static_cast<int>(glyphs[i]), penX, baseline, color);
        penX += advanceAfter(font, scale, lineHeight, glyphs, i, images);
    }
}

}  // namespace ui
