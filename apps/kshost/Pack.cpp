// Pack — progress as one line rewritten in place on a terminal (cut to the
// terminal's width, so it never wraps), as plain lines anywhere else.
#include "Pack.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "Quantities.h"

#include "pack/BundlePacker.h"

namespace kshost {
namespace {

using KSFramework::BundlePacker;

class ProgressDisplay {
public:
    ProgressDisplay() : terminal_(::isatty(STDOUT_FILENO) == 1) {}
    // A failed pack leaves its last step on screen, on a line of its own.
    ~ProgressDisplay() {
        if (drawn_) std::cout << '\n' << std::flush;
    }
    ProgressDisplay(const ProgressDisplay&) = delete;
    ProgressDisplay& operator=(const ProgressDisplay&) = delete;

    void show(const BundlePacker::Step& step) {
        std::string line = "[" + std::to_string(step.number) + "/" + std::to_string(step.count) + "] " + step.what;
        if (!terminal_) {
            std::cout << line << '\n' << std::flush;
            return;
        }
        fit(line, width() - 1);
        std::cout << "\r\033[K" << line << std::flush;
        drawn_ = true;
    }

    // Clears the progress line for what follows.
    void finish() {
        if (drawn_) std::cout << "\r\033[K";
        drawn_ = false;
    }

private:
    static std::size_t width() {
        winsize size{};
        return ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 1 ? size.ws_col : 80;
    }

    // Cut to `columns` bytes, never inside a UTF-8 sequence.
    static void fit(std::string& line, std::size_t columns) {
        if (line.size() <= columns) return;
        std::size_t end = columns;
        while (end > 0 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) --end;
        line.resize(end);
    }

    bool terminal_;
    bool drawn_ = false;
};

}  // namespace

int runPack(const PackOptions& options) {
    BundlePacker::Options packing;
    packing.platform = options.platform;
    packing.escape = options.escape;

    ProgressDisplay progress;
    const auto summary = BundlePacker::pack(options.source, options.out, packing,
                                            [&progress](const BundlePacker::Step& step) { progress.show(step); });
    progress.finish();
    std::cout << "packed " << counted(summary.scripts, "script") << " and " << counted(summary.bundles, "bundle")
              << " (" << counted(summary.assets, "asset") << ", " << sizeText(summary.bytes)
              << (options.escape ? ", escaped" : "") << ") for " << options.platform << " into " << options.out << '\n';
    return 0;
}

}  // namespace kshost
