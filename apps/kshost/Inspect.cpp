// Inspect — the file is stripped first, as the host does before it opens a
// bundle, so escaped and plain bundles list alike; only the table is read.
#include "Inspect.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>

#include "platform/engine/BundleFormat.h"
#include "platform/engine/FormatError.h"
#include "util/Util.h"

namespace kshost {

int runInspect(const InspectOptions& options) {
    std::ifstream in(options.bundle, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + options.bundle + ": " + std::strerror(errno));
    base::Bytes bytes(std::istreambuf_iterator<char>(in), {});
    if (in.bad()) throw std::runtime_error("cannot read " + options.bundle + " to its end");

    const base::Bytes bundle = KSFramework::Util::Strip(std::move(bytes));
    engine::BundleTable table;
    try {
        table = engine::parseBundle(bundle);
    } catch (const engine::FormatError& e) {
        throw std::runtime_error(options.bundle + " is no bundle: " + e.what());
    }
    std::cout << engine::bundleListing(table);
    return 0;
}

}  // namespace kshost
