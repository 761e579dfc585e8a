// Util — zip archives of a directory tree, through libzip.
#include "util/Util.h"

#include <zip.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "util/ReplaceFile.h"

namespace fs = std::filesystem;

namespace KSFramework {

namespace {

struct ArchiveDiscard {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveDiscard>;

[[noreturn]] void throwArchive(const std::string& what, const std::string& target, zip_error_t* error) {
    std::string message = "PackZip: " + what + " '" + target + "': " + zip_error_strerror(error);
    throw std::runtime_error(message);
}

// End of central directory with no entries: the whole of an empty archive.
constexpr std::uint8_t kEmptyArchive[22] = {0x50, 0x4B, 0x05, 0x06};

}  // namespace

void Util::PackZip(const std::string& source, const std::string& target) {
    if (source.empty()) throw std::invalid_argument("PackZip: no source directory");
    // Entry names are the listed paths less the source prefix and one
    // separator; a trailing separator on the source is that separator.
    std::string root = source;
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    const std::size_t prefix = root.size() + (root.back() == '/' ? 0 : 1);

    // The archive replaces the target only when complete, so an old target
    // inside the tree is still there while listing and must not be packed.
    std::error_code ec;
    const bool targetExists = fs::exists(target, ec);
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        if (targetExists && fs::equivalent(entry.path(), target, ec)) continue;
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());

    int openError = 0;
    Archive archive(zip_open(target.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &openError));
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, openError);
        std::string message = std::string("PackZip: cannot create '") + target + "': " + zip_error_strerror(&error);
        zip_error_fini(&error);
        throw std::runtime_error(message);
    }
    zip_int64_t entries = 0;
    for (const fs::path& file : files) {
        const std::string name = file.string().substr(prefix);
        if (IsIgnoreFile(name)) continue;
        zip_source_t* content = zip_source_file(archive.get(), file.c_str(), 0, -1);
        if (!content) throwArchive("cannot read " + file.string() + " for", target, zip_get_error(archive.get()));
        zip_int64_t index = zip_file_add(archive.get(), name.c_str(), content, ZIP_FL_ENC_GUESS);
        if (index < 0) {
            zip_source_free(content);
            throwArchive("cannot add " + name + " to", target, zip_get_error(archive.get()));
        }
        if (zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0) != 0)
            throwArchive("cannot compress " + name + " in", target, zip_get_error(archive.get()));
        ++entries;
    }
    if (entries == 0) {
        // The library writes no file at all for an archive without entries.
        replaceFile(target, kEmptyArchive, sizeof kEmptyArchive);
        return;
    }
    if (zip_close(archive.get()) != 0) throwArchive("cannot write", target, zip_get_error(archive.get()));
    archive.release();
}

}  // namespace KSFramework
