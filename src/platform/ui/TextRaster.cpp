// TextRaster — glyphs from stb_truetype, blended by their coverage.
#include "platform/ui/TextRaster.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/BuildSettings.h"
#include "base/Utf8.h"

namespace ui {
namespace {

// Draws one line of text into a canvas in two passes over its code points: the first adds up the
// width, the second places each glyph and blends its pixels. Fonts come from a cache keyed by file
// path, which lives as long as the program and keeps the file's bytes next to the parsed info,
// because stb_truetype reads from those bytes on each call. A font that fails to load turns
// drawing into a no-op.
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

// The pixel rectangle [left, right) x [top, bottom) glyphs may paint.
struct Clip {
    int left, top, right, bottom;
};

Clip clipOf(const Canvas& canvas, const TextBox& box) {
    const auto edge = [](float at, int most) {
        return static_cast<int>(std::clamp(std::floor(at), 0.0f, static_cast<float>(most)));
    };
    return {edge(box.x, canvas.width), edge(box.y, canvas.height), edge(box.x + box.width, canvas.width),
            edge(box.y + box.height, canvas.height)};
}

// Rasterises the part of one glyph, its pen at (penX, baseline) of the
// canvas, that falls inside the clip; returns the pixels rasterised.
std::size_t drawGlyph(Canvas& canvas, const stbtt_fontinfo& info, int glyph, float scale, int penX, int baseline,
                      const Clip& clip, Color color) {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    const int left = penX + x0, top = baseline + y0;
    const int fromX = std::max(left, clip.left), toX = std::min(left + (x1 - x0), clip.right);
    const int fromY = std::max(top, clip.top), toY = std::min(top + (y1 - y0), clip.bottom);
    if (fromX >= toX || fromY >= toY) return 0;
    stbtt_vertex* vertices = nullptr;
    const int count = stbtt_GetGlyphShape(&info, glyph, &vertices);
    const int w = toX - fromX, h = toY - fromY;
    std::vector<unsigned char> coverage(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    stbtt__bitmap window{w, h, w, coverage.data()};
    // The window's offset in the glyph's own bitmap, as stb places a whole one.
    stbtt_Rasterize(&window, 0.35f, vertices, count, scale, scale, 0, 0, x0 + (fromX - left), y0 + (fromY - top), 1,
                    info.userdata);
    stbtt_FreeShape(&info, vertices);
    for (int row = 0; row < h; ++row)
        for (int column = 0; column < w; ++column)
            if (const unsigned char c = coverage[static_cast<std::size_t>(row) * static_cast<std::size_t>(w) +
                                                 static_cast<std::size_t>(column)])
                canvas.blend(fromX + column, fromY + row, color, c / 255.0f);
    return coverage.size();
}

}  // namespace

float maxTextPixelHeight() {
    const std::uint64_t value = KSFramework::BuildSettings::GetBound("MaxTextPixelHeight");
    if (value > 16384)
        throw std::invalid_argument("build setting \"MaxTextPixelHeight\" must be a whole number from 1 to 16384, not " +
                                    std::to_string(value));
    return static_cast<float>(value);
}

std::size_t drawText(Canvas& canvas, const std::string& fontFile, const std::string& text, float pixelHeight,
                     Color color, Align align, const TextBox& box, VertAlign verticalAlign,
                     const InlineImages* images) {
    const LoadedFont& font = fontAt(fontFile);
    if (!font.ok || text.empty() || !(pixelHeight > 0)) return 0;
    const Clip clip = clipOf(canvas, box);
    if (clip.left >= clip.right || clip.top >= clip.bottom) return 0;
    const float scale = stbtt_ScaleForPixelHeight(&font.info, std::min(pixelHeight, maxTextPixelHeight()));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font.info, &ascent, &descent, &gap);
    const float lineHeight = (ascent - descent) * scale;
    const std::vector<std::uint32_t> points = codePoints(text);
    const auto isImage = [images](std::uint32_t c) { return images && images->has(c); };
    std::vector<int> glyphs;
    for (const std::uint32_t c : points) glyphs.push_back(stbtt_FindGlyphIndex(&font.info, static_cast<int>(c)));
    // Where each glyph's (or image's) pen starts, then the whole advance.
    std::vector<float> pens;
    float advance = 0;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        pens.push_back(advance);
        if (isImage(points[i])) {
            advance += lineHeight;
            continue;
        }
        int width = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&font.info, glyphs[i], &width, &bearing);
        advance += width * scale;
        if (i + 1 < glyphs.size() && !isImage(points[i + 1]))
            advance += scale * stbtt_GetGlyphKernAdvance(&font.info, glyphs[i], glyphs[i + 1]);
    }
    const float startX = align == Align::Left ? box.x : align == Align::Center ? box.x + (box.width - advance) / 2 : box.x + box.width - advance;
    const float room = box.height - lineHeight;
    const float top = verticalAlign == VertAlign::Top ? 0 : verticalAlign == VertAlign::Middle ? room / 2 : room;
    const float baseline = box.y + top + ascent * scale;
    // Far outside the canvas a pen position no longer fits an int: such a glyph shows nothing.
    const auto pixelAt = [](float at) { return std::abs(at) < 1e9f ? std::optional<int>(std::lround(at)) : std::nullopt; };
    const std::optional<int> baselineRow = pixelAt(baseline);
    if (!baselineRow) return 0;
    std::size_t rasterised = 0;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        if (isImage(points[i])) {
            images->draw(points[i], TextBox{startX + pens[i], box.y + top, lineHeight, lineHeight});
            continue;
        }
        const std::optional<int> penColumn = pixelAt(startX + pens[i]);
        if (!penColumn) continue;
        rasterised += drawGlyph(canvas, font.info, glyphs[i], scale, *penColumn, *baselineRow, clip, color);
    }
    return rasterised;
}

}  // namespace ui
