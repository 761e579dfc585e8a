// UiCapture — PNG files and golden checks from the painter, the tree from
// the dump.
#include "UiCapture.h"

#include "ScreenshotCheck.h"

#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>

#include "base/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ImageCodec.h"
#include "platform/ui/Dump.h"
#include "platform/ui/Painter.h"
#include "platform/ui/Stage.h"

namespace kshost {

// Frames are compared for equality, so a request is served only when a late update runs with
// exactly that frame count.
void UiCapture::lateUpdate() {
    const std::uint64_t frame = engine().frameCount();
    // Drawn once for every screenshot and golden of this frame.
    std::optional<ui::Canvas> picture;
    // Renders on the first call and returns the same canvas afterwards, so a frame nobody asked
    // for costs no drawing.
    const auto drawn = [&]() -> const ui::Canvas& {
        if (!picture) picture = ui::Painter::render(ui::Stage::instance().root());
        return *picture;
    };
    for (const Screenshot& shot : screenshots_) {
        if (shot.frame != frame) continue;
        const ui::Canvas& canvas = drawn();
        const base::Bytes png = engine::image_codec::encodePng(canvas.width, canvas.height, canvas.rgba);
        std::ofstream out(shot.file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        // A failed open leaves the stream in a failed state too, so this test also catches a path
        // that cannot be opened. The throw skips the rest of this frame's screenshots and its
        // goldens.
        if (!out) throw std::runtime_error("cannot write the screenshot " + shot.file);
        base::Console::log("screenshot of frame " + std::to_string(frame) + " written to " + shot.file);
    }
    for (const Screenshot& golden : goldens_.screenshots) {
        if (golden.frame != frame) continue;
        const std::string at = "frame " + std::to_string(frame) + ": ";
        // A result here holds the text of a failure, and an empty one means a match. A mismatch is
        // recorded and the loop goes on, so one run can report several failing goldens.
        if (auto failure = ScreenshotCheck::check(drawn(), golden.file, goldens_.tolerance)) {
            base::Console::error(at + *failure);
            goldenFailures_.push_back(at + *failure);
        } else {
            base::Console::log(at + "the stage matches " + golden.file);
        }
    }
}

void UiCapture::printTree(std::ostream& out) {
    if (!ui::Stage::hasInstance()) {
        out << "UI tree: no stage\n";
        return;
    }
    out << "UI tree:\n" << ui::dumpTree(ui::Stage::instance().root()) << std::flush;
}

}  // namespace kshost
