// Painter — a walk of the tree with the placement of each object.
#include "platform/ui/Painter.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/engine/ImageCodec.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Graph.h"
#include "platform/ui/Image.h"
#include "platform/ui/Loader.h"
#include "platform/ui/Package.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Root.h"
#include "platform/ui/ScrollPane.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/TextRaster.h"

namespace ui {
namespace {

// Where an object lands on the canvas: its origin, its scale and alpha.
struct Placement {
    float x = 0, y = 0, scaleX = 1, scaleY = 1, alpha = 1;

    // Composes one step of the tree: the object's offset is measured in its parent's units, so it
    // is multiplied by the parent's scale, while scales and alphas simply multiply. With a parent
    // at x 100 and scale 2, a child at x 10 and scale 0.5 lands at x 120 with scale 1.
    Placement of(const Object& object) const {
        return {x + object.x * scaleX, y + object.y * scaleY, scaleX * object.scaleX, scaleY * object.scaleY,
                alpha * object.alpha};
    }
};

Color faded(Color color, float alpha) {
    // The clamp comes before the cast because converting an out-of-range float to a byte is
    // undefined. The cast truncates, so 255 at alpha 0.5 becomes 127.
    color.a = static_cast<std::uint8_t>(std::clamp(color.a * alpha, 0.0f, 255.0f));
    return color;
}

// The pixel rectangle [left, right) x [top, bottom) an object of that size covers.
struct Area {
    int left, top, right, bottom;
};
// Rounds each edge rather than the size, so objects that share an edge share a pixel boundary,
// with no gap or overlap. An object at 0.4 with width 10.2 covers [0, 11), and a neighbour
// starting at 10.6 begins at 11.
Area areaOf(const Placement& at, float width, float height) {
    return {static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)),
            static_cast<int>(std::lround(at.x + width * at.scaleX)), static_cast<int>(std::lround(at.y + height * at.scaleY))};
}

void fillShape(Canvas& canvas, const Area& area, Graph::Shape shape, Color color) {
    // Centre and radii come from the unclipped area, so an ellipse partly off the canvas keeps its
    // shape; only the loops below are clipped.
    const float cx = (area.left + area.right) / 2.0f, cy = (area.top + area.bottom) / 2.0f;
    const float rx = (area.right - area.left) / 2.0f, ry = (area.bottom - area.top) / 2.0f;
    for (int y = std::max(area.top, 0); y < std::min(area.bottom, canvas.height); ++y)
        for (int x = std::max(area.left, 0); x < std::min(area.right, canvas.width); ++x) {
            if (shape == Graph::Shape::Ellipse) {
                // Tests the pixel's centre in units of the radii. In a 4 x 4 area the corner gives
                // 0.75 on both axes, sums to 1.125 and is left out. The radii can't be zero here,
                // since an empty area never enters the loops.
                const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
                if (dx * dx + dy * dy > 1) continue;
            }
            canvas.blend(x, y, color);
        }
}

// Nearest-neighbour stretch of the texture's `source` rectangle into the area.
void drawTexture(Canvas& canvas, const engine::Texture2D& texture, engine::Rect source, const Area& area, Color tint) {
    const int width = area.right - area.left, height = area.bottom - area.top;
    // Keeps the divisions below away from zero; an area turned inside out by a negative scale
    // draws nothing either.
    if (width <= 0 || height <= 0 || source.width <= 0 || source.height <= 0) return;
    const auto pixels = texture.pixels();
    for (int y = std::max(area.top, 0); y < std::min(area.bottom, canvas.height); ++y) {
        // Samples at the pixel's centre, counted from the area's own top and not the clipped one,
        // so an image hanging off the canvas isn't shifted. Two source rows stretched over four
        // give 0, 0, 1, 1. The clamp keeps reads inside the texture when the source rectangle
        // reaches past it.
        const int sy = std::clamp(static_cast<int>(source.y + (y - area.top + 0.5f) * source.height / height), 0, texture.height() - 1);
        for (int x = std::max(area.left, 0); x < std::min(area.right, canvas.width); ++x) {
            const int sx = std::clamp(static_cast<int>(source.x + (x - area.left + 0.5f) * source.width / width), 0, texture.width() - 1);
            const std::uint8_t* p = &pixels[(static_cast<std::size_t>(sy) * static_cast<std::size_t>(texture.width()) + static_cast<std::size_t>(sx)) * 4];
            // Each channel is scaled by the tint over 255: a tint of 255 leaves it unchanged, and
            // 200 under 128 becomes 100.
            const Color color{static_cast<std::uint8_t>(p[0] * tint.r / 255), static_cast<std::uint8_t>(p[1] * tint.g / 255),
                              static_cast<std::uint8_t>(p[2] * tint.b / 255), static_cast<std::uint8_t>(p[3] * tint.a / 255)};
            canvas.blend(x, y, color);
        }
    }
}

engine::Rect wholeOf(const engine::Texture2D& texture) {
    return {0, 0, static_cast<float>(texture.width()), static_cast<float>(texture.height())};
}

// The emoji of a rich text as images: the package image each one's URL
// names, through the text's alpha.  A code point whose URL names no image
// stays a glyph.
InlineImages emojiImages(Canvas& canvas, const RichText& text, float alpha) {
    // The capture copies the shared pointer, so the table lives as long as the callbacks that use
    // it. The table must not be null, which paint() checks before calling.
    const auto imageOf = [table = text.emojies](std::uint32_t codePoint) -> const engine::Texture2D* {
        const auto found = table->find(codePoint);
        if (found == table->end()) return nullptr;
        const PackageItem* item = Package::getItemByURL(found->second.url);
        return item && item->type == PackageItem::Type::Image ? item->texture.get() : nullptr;
    };
    // The first callback decides whether a code point is an image and the second draws it. The
    // second dereferences the lookup unchecked, so it may be called only for code points the first
    // accepted. It also holds the canvas by reference and must not outlive it.
    return {[imageOf](std::uint32_t codePoint) { return imageOf(codePoint) != nullptr; },
            [&canvas, imageOf, alpha](std::uint32_t codePoint, const TextBox& cell) {
                const engine::Texture2D& texture = *imageOf(codePoint);
                const Area area{static_cast<int>(std::lround(cell.x)), static_cast<int>(std::lround(cell.y)),
                                static_cast<int>(std::lround(cell.x + cell.width)),
                                static_cast<int>(std::lround(cell.y + cell.height))};
                drawTexture(canvas, texture, wholeOf(texture), area, faded(Color{}, alpha));
            }};
}

// Draws the object first and then its children in order, so later siblings cover earlier ones and
// children cover their parent. Returning early skips the whole subtree.
void paint(Canvas& canvas, const Object& object, const Placement& parent) {
    if (!object.visible || object.isDisposed()) return;
    const Placement at = parent.of(object);
    if (at.alpha <= 0) return;
    const Area area = areaOf(at, object.width, object.height);
    if (const auto* graph = dynamic_cast<const Graph*>(&object)) {
        fillShape(canvas, area, graph->shape, faded(graph->fillColor, at.alpha));
    } else if (const auto* image = dynamic_cast<const Image*>(&object)) {
        if (const auto& texture = image->texture())
            drawTexture(canvas, *texture, image->sprite() ? image->sprite()->rect() : wholeOf(*texture), area,
                        faded(image->color, at.alpha));
    } else if (const auto* field = dynamic_cast<const TextField*>(&object)) {
        const auto* input = dynamic_cast<const TextInput*>(field);
        const bool prompt = input && field->text().empty();
        // An empty input shows its prompt in a fixed grey instead of the field's own colour; the
        // alpha still applies.
        const Color color = prompt ? Color{128, 128, 128, 255} : field->color;
        const auto* rich = dynamic_cast<const RichText*>(field);
        const std::optional<InlineImages> emoji =
            rich && rich->emojies ? std::optional(emojiImages(canvas, *rich, at.alpha)) : std::nullopt;
        // The font size follows the vertical scale alone, while the box follows both: size 20 at
        // scaleY 1.5 is drawn at 30 pixels. The emoji callbacks are passed by pointer to a local
        // that lasts through this call.
        drawText(canvas, Fonts::resolve(field->font)->file, prompt ? input->promptText : field->text(),
                 field->fontSize * at.scaleY, faded(color, at.alpha), field->align,
                 TextBox{at.x, at.y, object.width * at.scaleX, object.height * at.scaleY}, field->verticalAlign,
                 emoji ? &*emoji : nullptr);
    } else if (const auto* loader = dynamic_cast<const Loader*>(&object)) {
        if (const auto& texture = loader->texture())
            if (const engine::Texture2D* native = texture->nativeTexture())
                drawTexture(canvas, *native, wholeOf(*native), area, faded(Color{}, at.alpha));
    }
    // Not part of the chain above, so an object already drawn there still gets its children
    // painted if it is a component.
    if (const auto* component = dynamic_cast<const Component*>(&object)) {
        Placement content = at;
        // The scroll position is in the component's units, so it is scaled to pixels: 30 at scale
        // 2 moves the children 60 pixels left. The component's own area was computed before and
        // stays put.
        if (const ScrollPane* pane = component->scrollPane())
            content.x -= pane->posX() * at.scaleX, content.y -= pane->posY() * at.scaleY;
        for (const auto& child : component->children()) paint(canvas, *child, content);
    }
}

}  // namespace

Canvas Painter::render(const Root& root) {
    Canvas canvas(root.screenWidth(), root.screenHeight(), Color{0, 0, 0, 255});
    Placement screen;
    screen.scaleX = screen.scaleY = root.scaleFactor();
    // Starts from the root's children with a placement at the origin, so the root's own position,
    // alpha and visibility play no part.
    for (const auto& child : root.children()) paint(canvas, *child, screen);
    return canvas;
}

base::Bytes Painter::renderPng(const Root& root) {
    const Canvas canvas = render(root);
    return engine::image_codec::encodePng(canvas.width, canvas.height, canvas.rgba);
}

}  // namespace ui
