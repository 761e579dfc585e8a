// ScreenshotCheck — pixel by pixel over pictures of one size.
#include "ScreenshotCheck.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/engine/ImageCodec.h"

namespace kshost {
namespace {

// GOLDEN.png -> GOLDEN.SUFFIX.png
std::string beside(const std::string& golden, const std::string& suffix) {
    // Cuts the last four characters without looking at them, so `golden` has to end in ".png":
    // "menu.png" with "diff" gives "menu.diff.png".
    return golden.substr(0, golden.size() - 4) + "." + suffix + ".png";
}

void writePng(const std::string& file, int width, int height, const base::Bytes& rgba) {
    const base::Bytes png = engine::image_codec::encodePng(width, height, rgba);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Catches a failed open as well: the stream is then already in a failed state and the write
    // does nothing.
    if (!out) throw std::runtime_error("cannot write " + file);
}

// Fills `why` exactly when it returns nothing; check relies on an empty `why` to mean that a
// picture was decoded.
std::optional<engine::DecodedImage> readPng(const std::string& file, std::string& why) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "there is no golden screenshot " + file;
        return std::nullopt;
    }
    const base::Bytes bytes(std::istreambuf_iterator<char>(in), {});
    try {
        return engine::image_codec::decode(bytes);
    } catch (const std::exception& error) {
        why = "the golden screenshot " + file + " is no readable picture (" + error.what() + ")";
        return std::nullopt;
    }
}

// Three significant digits, not three decimals: a share of 0.01234 gives "1.23%", so small shares
// stay visible.
std::string percent(double share) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3g%%", share * 100);
    return text;
}

}  // namespace

std::optional<std::string> ScreenshotCheck::check(const ui::Canvas& actual, const std::string& golden,
                                                  double allowedShare) {
    const std::string actualFile = beside(golden, "actual");
    std::string why;
    const std::optional<engine::DecodedImage> expected = readPng(golden, why);
    if (expected && (expected->width != actual.width || expected->height != actual.height))
        why = "the golden screenshot " + golden + " is " + std::to_string(expected->width) + "x" +
              std::to_string(expected->height) + ", the stage " + std::to_string(actual.width) + "x" +
              std::to_string(actual.height);
    // Past this point `expected` holds a picture of the same size, which the pixel loop needs to
    // index both buffers with one offset.
    if (!why.empty()) {
        writePng(actualFile, actual.width, actual.height, actual.rgba);
        return why + "; what the run drew is in " + actualFile;
    }

    base::Bytes diff(actual.rgba.size());
    std::size_t differing = 0;
    for (std::size_t at = 0; at < actual.rgba.size(); at += 4) {
        bool differs = false;
        // Alpha counts like the colours. The tolerance is inclusive: 100 against 108 passes, 100
        // against 109 makes the pixel differ.
        for (std::size_t channel = 0; channel < 4; ++channel)
            differs |= std::abs(int(actual.rgba[at + channel]) - int(expected->rgba[at + channel])) > ChannelTolerance;
        differing += differs;
        // Matching pixels keep a quarter of their brightness (200 becomes 50), so the pure red
        // ones stand out.
        for (std::size_t channel = 0; channel < 3; ++channel)
            diff[at + channel] = differs ? (channel == 0 ? 255 : 0) : actual.rgba[at + channel] / 4;
        // Opaque whatever the source alpha, so transparent areas cannot hide a difference.
        diff[at + 3] = 255;
    }
    const std::size_t pixels = actual.rgba.size() / 4;
    // An empty canvas counts as no difference; 0/0 would be NaN, which fails the comparison below.
    const double share = pixels == 0 ? 0 : double(differing) / double(pixels);
    // The limit itself still passes: with 480000 pixels and 0.001 allowed, 480 differing pixels
    // match and 481 fail. A match writes no files.
    if (share <= allowedShare) return std::nullopt;
    writePng(actualFile, actual.width, actual.height, actual.rgba);
    writePng(beside(golden, "diff"), actual.width, actual.height, diff);
    return "the screenshot differs from " + golden + " in " + percent(share) + " of its pixels (" +
           std::to_string(differing) + " of " + std::to_string(pixels) + "; at most " + percent(allowedShare) +
           " may differ); see " + actualFile + " and " + beside(golden, "diff");
}

}  // namespace kshost
