// Util — files and directories: text by its byte-order mark, atomic writes, copies and deletes.
#include "util/Util.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "base/Utf8.h"
#include "util/FileDescriptor.h"
#include "util/ReplaceFile.h"

namespace fs = std::filesystem;

namespace KSFramework {

namespace {

// Reads, writes, copies and deletes files and directories. Reading loads the whole file and turns
// it into UTF-8 according to its byte-order mark, putting this character in place of ill-formed
// UTF-16 or UTF-32 units. Writing first makes sure that the parent directory exists, then
// compresses if asked and hands the finished buffer to replaceFile. The two delete calls judge the
// path itself, not what a symbolic link points to.
constexpr char32_t kReplacement = 0xFFFD;

// The caller must make sure that at + width does not pass the end of bytes; there is no check
// here.
std::uint32_t unit(const std::string& bytes, std::size_t at, std::size_t width, bool bigEndian) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        // The most significant byte is shifted in first: little-endian 41 00 is taken at index 1,
        // then 0, giving 0x0041.
        std::size_t k = bigEndian ? i : width - 1 - i;
        value = value << 8 | static_cast<unsigned char>(bytes[at + k]);
    }
    return value;
}

std::string fromUtf16(const std::string& bytes, std::size_t start, bool bigEndian) {
    std::string out;
    std::size_t i = start;
    while (i + 2 <= bytes.size()) {
        char32_t c = unit(bytes, i, 2, bigEndian);
        i += 2;
        if (c >= 0xD800 && c < 0xDC00 && i + 2 <= bytes.size()) {
            char32_t low = unit(bytes, i, 2, bigEndian);
            // When no low surrogate follows, i stays put, so the second unit is decoded on its own
            // in the next round and only the first is replaced.
            if (low >= 0xDC00 && low < 0xE000) {
                i += 2;
                // For D83D DE00 this is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                base::Utf8::append(out, 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
                continue;
            }
        }
        base::Utf8::append(out, (c >= 0xD800 && c < 0xE000) ? kReplacement : c);
    }
    // A single byte left over at the end is half a unit and becomes one replacement character.
    if (i < bytes.size()) base::Utf8::append(out, kReplacement);
    return out;
}

std::string fromUtf32(const std::string& bytes, std::size_t start, bool bigEndian) {
    std::string out;
    std::size_t i = start;
    for (; i + 4 <= bytes.size(); i += 4) {
        char32_t c = unit(bytes, i, 4, bigEndian);
        base::Utf8::append(out, (c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) ? kReplacement : c);
    }
    if (i < bytes.size()) base::Utf8::append(out, kReplacement);
    return out;
}

bool startsWith(const std::string& s, std::initializer_list<unsigned char> prefix) {
    return s.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), s.begin(), [](unsigned char p, char c) {
               return p == static_cast<unsigned char>(c);
           });
}

// Text by its byte-order mark, UTF-8 when it has none.
std::string decodeText(std::string bytes) {
    if (startsWith(bytes, {0xEF, 0xBB, 0xBF})) return bytes.substr(3);
    // The UTF-32 little-endian mark begins with the UTF-16 one, FF FE, so it must be tested before
    // it.
    if (startsWith(bytes, {0xFF, 0xFE, 0x00, 0x00})) return fromUtf32(bytes, 4, false);
    if (startsWith(bytes, {0x00, 0x00, 0xFE, 0xFF})) return fromUtf32(bytes, 4, true);
    if (startsWith(bytes, {0xFF, 0xFE})) return fromUtf16(bytes, 2, false);
    if (startsWith(bytes, {0xFE, 0xFF})) return fromUtf16(bytes, 2, true);
    return bytes;
}

std::string readAll(const std::string& path) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) throwSystem("cannot open file", path, errno);
    std::string bytes;
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        // A signal interrupted the read before any data arrived, so it is simply tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throwSystem("cannot read file", path, errno);
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
}

}  // namespace

std::int64_t Util::fileSize(const std::string& file) {
    return static_cast<std::int64_t>(fs::file_size(file));
}

std::string Util::GetFileText(const std::string& path) {
    return decodeText(readAll(path));
}

void Util::WriteFile(const std::string& path, const base::Bytes& bytes, bool compress) {
    EnsureHaveDir(path);
    if (compress) {
        base::Bytes packed = Zip(bytes);
        replaceFile(path, packed.data(), packed.size());
    } else {
        replaceFile(path, bytes.data(), bytes.size());
    }
}

void Util::WriteTextFile(const std::string& path, const std::string& content, bool compress) {
    EnsureHaveDir(path);
    if (compress) {
        base::Bytes packed = Zip(content);
        replaceFile(path, packed.data(), packed.size());
    } else {
        replaceFile(path, reinterpret_cast<const std::uint8_t*>(content.data()), content.size());
    }
}

// Copies from the current position of src until Read returns 0; neither stream is rewound.
void Util::CopyTo(ByteStream& src, ByteStream& dest) {
    std::uint8_t buffer[4096];
    while (const std::size_t n = src.Read(buffer, sizeof buffer)) dest.Write(buffer, n);
}

// Only the part before the last separator counts: "a/b.txt" needs "a", "a/b/" needs "a/b", and a
// bare "b.txt" throws.
void Util::EnsureHaveDir(const std::string& path) {
    fs::path dir = fs::path(path).parent_path();
    if (dir.empty()) throw std::invalid_argument("path has no directory part: '" + path + "'");
    if (!fs::is_directory(dir)) createDirectories(dir);
}

void Util::DirectoryCopy(const std::string& sourceDirName, const std::string& destDirName,
                         const std::vector<std::string>& ignores) {
    if (!fs::is_directory(sourceDirName))
        throw std::runtime_error("Source directory does not exist or could not be found: " + sourceDirName);

    std::vector<fs::path> subdirs;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(sourceDirName)) {
        // Both tests follow symbolic links, so a link to a directory is copied as a real
        // directory; entries that are neither kind are left out.
        if (entry.is_directory()) subdirs.push_back(entry.path());
        else if (entry.is_regular_file()) files.push_back(entry.path());
    }
    // Created after the listing is complete, so a new destination directly inside the source is
    // not taken for one of its subdirectories.
    if (!fs::is_directory(destDirName)) fs::create_directories(destDirName);

    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        // Each ignore is a case-sensitive substring of the file name: "tmp" skips "a.tmp.txt", and
        // an empty string skips every file. Directories are not filtered by it.
        bool skip = std::any_of(ignores.begin(), ignores.end(),
                                [&](const std::string& ignore) { return name.find(ignore) != std::string::npos; });
        if (!skip) fs::copy_file(file, fs::path(destDirName) / name, fs::copy_options::overwrite_existing);
    }
    for (const fs::path& dir : subdirs)
        DirectoryCopy(dir.string(), (fs::path(destDirName) / dir.filename()).string(), ignores);
}

bool Util::IsIgnoreFile(const std::string& path) {
    if (path.starts_with(".")) return true;
    // A marker counts anywhere in the path, so "a/.idea/b.xml" is ignored because of its directory
    // and "c.png.meta" because of its ending.
    for (const char* marker : {".idea", ".meta", ".vscode"})
        if (path.find(marker) != std::string::npos) return true;
    // Hidden files are the dot files.
    return fs::path(path).filename().string().starts_with(".");
}

void Util::DeleteFile(const std::string& path) {
    // symlink_status does not follow links, so a link is removed and its target kept. A missing
    // path or a directory is left alone without an error.
    fs::file_status status = fs::symlink_status(path);
    if (fs::exists(status) && !fs::is_directory(status)) fs::remove(path);
}

void Util::DeleteDir(const std::string& path) {
    // A link to a directory does not count as a directory here, so the tree behind it is not
    // deleted.
    if (fs::is_directory(fs::symlink_status(path))) fs::remove_all(path);
}

}  // namespace KSFramework
