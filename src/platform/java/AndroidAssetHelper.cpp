// AndroidAssetHelper — asset lookups of the simulated helper class over a directory.
#include "platform/java/AndroidAssetHelper.h"

#include "base/Bytes.h"
#include "platform/java/JavaException.h"
#include "platform/java/Registry.h"
#include "platform/java/Value.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace java {
namespace {

namespace fs = std::filesystem;

// Answers two static Java methods from a directory on disk. Both handlers take their path through
// pathArgument(), which turns a Java null into an exception, and resolve it with assetFile()
// before touching the disk. A refused path and a missing file then look the same to the caller:
// false from one method, FileNotFoundException from the other.
const std::string& pathArgument(const std::vector<Value>& args) {
    if (args.at(0).isNull()) throw JavaException("java.lang.NullPointerException", "asset path is null");
    return args[0].asString();
}

// The file behind an asset path, or nothing when the path cannot name an
// asset: empty, absolute, or climbing with "..".
std::optional<fs::path> assetFile(const fs::path& root, const std::string& path) {
    // An embedded NUL would end the name early at the operating system, which would then open
    // another path than the one checked here.
    if (path.empty() || path.find('\0') != std::string::npos) return std::nullopt;
    const fs::path relative(path);
    // Joining a rooted path with operator/ would discard the root directory.
    if (relative.has_root_path()) return std::nullopt;
    // Compared by component: "a..b/c" passes, while "a/../b" is refused although it stays inside.
    for (const auto& part : relative)
        if (part == "..") return std::nullopt;
    return root / relative;
}

bool isAssetFile(const std::optional<fs::path>& file) {
    // With an error_code, a failed lookup counts as "no file" instead of throwing a C++ filesystem
    // error.
    std::error_code ec;
    return file && fs::is_regular_file(*file, ec);
}

base::Bytes readAsset(const fs::path& root, const std::string& path) {
    const auto file = assetFile(root, path);
    if (!isAssetFile(file)) throw JavaException("java.io.FileNotFoundException", path);
    std::error_code ec;
    const auto size = fs::file_size(*file, ec);
    std::ifstream in(*file, std::ios::binary);
    if (ec || !in) throw JavaException("java.io.IOException", "cannot open asset " + path);
    base::Bytes bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Catches a file that shrank after its size was taken; an empty file passes with 0 of 0 bytes.
    if (static_cast<std::uintmax_t>(in.gcount()) != size)
        throw JavaException("java.io.IOException", "cannot read asset " + path);
    return bytes;
}

}  // namespace

void defineAndroidAssetHelper(std::string_view className, std::filesystem::path assetsDirectory) {
    auto root = std::make_shared<const fs::path>(std::move(assetsDirectory));
    Registry::define(className)
        .staticMethod("isAssetExists", "(Ljava/lang/String;)Z",
                      [root](const std::shared_ptr<Instance>&, const std::vector<Value>& args) {
                          return Value::ofBoolean(isAssetFile(assetFile(*root, pathArgument(args))));
                      })
        .staticMethod("getAssetBytes", "(Ljava/lang/String;)[B",
                      [root](const std::shared_ptr<Instance>&, const std::vector<Value>& args) {
                          return Value::ofBytes(readAsset(*root, pathArgument(args)));
                      });
}

}  // namespace java
