// Util — the host's static utility class (see Util.h); sections follow the
// header's groups.
#include "util/Util.h"

#include <fcntl.h>
#include <libdeflate.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include "native/Transforms.h"
#include "util/StaleFiles.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace KSFramework {

// ---- Compression: gzip of whole buffers ------------------------------------

namespace {

// Implements the compression, hashing, file and native-transform groups of the utility class, each
// as short public functions over helpers in unnamed namespaces. Whole-file writes go through one
// path: make the directory, optionally gzip in memory, then write a temporary file and rename it
// over the target. Packing a directory lists and filters the tree first and lets libzip write the
// result, except for an empty archive, which takes the same replace path. State that outlives a
// call is small: one compressor and one decompressor per thread, the MD5 cache, the set of
// directories already cleaned and a counter for temporary names.
constexpr int kGzipLevel = 6;
// Deflate cannot expand data by more than 258 bytes per 2 bits of input (a
// longest match coded in one bit plus a one-bit distance), so no honest
// stream inflates beyond this ratio.
constexpr std::size_t kMaxDeflateRatio = 1032;
// Smallest first output buffer, so that a trailer reading 0 still leaves room to try. It is also
// added to the ratio bound as slack for very short input.
constexpr std::size_t kMinAttempt = 4096;

struct CompressorFree {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};
struct DecompressorFree {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// One of each per thread: the receive path inflates on a network thread, the
// scripts on the main thread, and neither touches the other's state.
libdeflate_compressor& compressor() {
    // Allocated on a thread's first call, reused by its later ones and freed when the thread ends.
    // The returned reference must therefore stay on the calling thread.
    thread_local std::unique_ptr<libdeflate_compressor, CompressorFree> c(libdeflate_alloc_compressor(kGzipLevel));
    if (!c) throw std::bad_alloc();
    return *c;
}

libdeflate_decompressor& decompressor() {
    thread_local std::unique_ptr<libdeflate_decompressor, DecompressorFree> d(libdeflate_alloc_decompressor());
    if (!d) throw std::bad_alloc();
    return *d;
}

// Sizes the buffer by libdeflate's worst-case bound, so one pass is enough even for data that does
// not shrink, then trims it to the bytes written. A return of 0 is the library's sign that the
// output did not fit.
engine::Bytes gzip(const std::uint8_t* data, std::size_t size) {
    libdeflate_compressor& c = compressor();
    engine::Bytes out(libdeflate_gzip_compress_bound(&c, size));
    std::size_t written = libdeflate_gzip_compress(&c, data, size, out.data(), out.size());
    if (written == 0) throw std::runtime_error("Zip: gzip compression failed");
    out.resize(written);
    return out;
}

// Clamps to the largest size_t instead of wrapping, since a wrapped product would turn a huge
// limit into a tiny one. The test on b also keeps the division away from zero.
std::size_t saturatingMul(std::size_t a, std::size_t b) {
    return (b != 0 && a > std::numeric_limits<std::size_t>::max() / b) ? std::numeric_limits<std::size_t>::max()
                                                                       : a * b;
}

std::size_t saturatingAdd(std::size_t a, std::size_t b) {
    return a > std::numeric_limits<std::size_t>::max() - b ? std::numeric_limits<std::size_t>::max() : a + b;
}

// The size trailer (ISIZE) of the last member: the inflated size modulo 2^32
// when the data is one honest member, anything at all otherwise.
std::size_t trailerHint(const engine::Bytes& data) {
    // Too short to hold a trailer; the 0 makes the caller start from its minimum buffer.
    if (data.size() < 4) return 0;
    const std::uint8_t* p = data.data() + data.size() - 4;
    // The trailer is little-endian: the bytes 00 10 00 00 read as 0x10 << 8 = 4096.
    return static_cast<std::size_t>(p[0]) | static_cast<std::size_t>(p[1]) << 8 |
           static_cast<std::size_t>(p[2]) << 16 | static_cast<std::size_t>(p[3]) << 24;
}

}  // namespace

engine::Bytes Util::Zip(const std::string& str) {
    return gzip(reinterpret_cast<const std::uint8_t*>(str.data()), str.size());
}

engine::Bytes Util::Zip(const engine::Bytes& bytes) {
    return gzip(bytes.data(), bytes.size());
}

std::string Util::Unzip(const engine::Bytes& bytes) {
    engine::Bytes raw = UnzipBytes(bytes);
    return std::string(raw.begin(), raw.end());
}

engine::Bytes Util::UnzipBytes(const engine::Bytes& data) {
    return UnzipBytes(data, std::numeric_limits<std::size_t>::max());
}

// Inflates member after member into one buffer, growing it only when a member does not fit. inPos
// and outLen move only after a member succeeds, so a retry starts again at that member's first
// byte and overwrites its partial output, while earlier members are kept.
engine::Bytes Util::UnzipBytes(const engine::Bytes& data, std::size_t maxSize) {
    if (data.empty()) throw std::runtime_error("UnzipBytes: no data (an empty buffer is not gzip)");

    // Never more than the bound, nor more than deflate could honestly produce.
    const std::size_t honest = saturatingAdd(saturatingMul(data.size(), kMaxDeflateRatio), kMinAttempt);
    // For 100 bytes of input the honest bound is 100 * 1032 + 4096 = 107296, so a trailer claiming
    // 1 GB allocates at most that much. A smaller maxSize lowers the ceiling further.
    const std::size_t ceiling = std::min({maxSize, honest, engine::Bytes().max_size()});
    engine::Bytes out(std::min(std::max(trailerHint(data), kMinAttempt), ceiling));

    libdeflate_decompressor& d = decompressor();
    std::size_t inPos = 0;
    std::size_t outLen = 0;
    while (inPos < data.size()) {
        std::size_t consumed = 0;
        std::size_t produced = 0;
        libdeflate_result r = libdeflate_gzip_decompress_ex(&d, data.data() + inPos, data.size() - inPos,
                                                            out.data() + outLen, out.size() - outLen, &consumed,
                                                            &produced);
        if (r == LIBDEFLATE_SUCCESS) {
            inPos += consumed;
            outLen += produced;
            continue;
        }
        if (r != LIBDEFLATE_INSUFFICIENT_SPACE)
            throw std::runtime_error(inPos == 0 ? "UnzipBytes: data is not gzip, or is truncated or corrupt"
                                                : "UnzipBytes: bytes after a complete gzip member are not gzip, or "
                                                  "are truncated or corrupt");
        // With the buffer already at the ceiling, growing is no option. Which limit was the
        // smallest decides the error: the caller's gives length_error, the deflate ratio means
        // corrupt data. A maxSize of 0 also ends here once a member holds any byte, so the
        // doubling below never starts from an empty buffer.
        if (out.size() >= ceiling) {
            if (ceiling == maxSize)
                throw std::length_error("UnzipBytes: inflated data exceeds the limit of " + std::to_string(maxSize) +
                                        " bytes");
            throw std::runtime_error("UnzipBytes: data is corrupt (it inflates beyond what deflate can encode)");
        }
        // The member did not fit: inflate it again into twice the room.
        out.resize(std::min(saturatingMul(out.size(), 2), ceiling));
    }
    // Drops the unused tail; up to here the size of the buffer was room, not content.
    out.resize(outLen);
    return out;
}

// ---- Hashing: MD5 as 32 lower-case hexadecimal digits ----------------------

namespace {

struct DigestContextFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
using DigestContext = std::unique_ptr<EVP_MD_CTX, DigestContextFree>;

// Writes the high half of each byte first, so 0xAF becomes "af" and the 16 bytes of an MD5 become
// 32 digits.
std::string hexText(const unsigned char* bytes, unsigned int count) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(2 * count, '0');
    for (unsigned int i = 0; i < count; ++i) {
        text[2 * i] = kDigits[bytes[i] >> 4];
        text[2 * i + 1] = kDigits[bytes[i] & 0x0F];
    }
    return text;
}

// Finishes the digest, after which the context takes no more data; callers make a new context for
// each text or file.
std::string digestText(EVP_MD_CTX* ctx) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(ctx, digest, &length) != 1) throw std::runtime_error("MD5 digest failed");
    return hexText(digest, length);
}

DigestContext newMd5() {
    DigestContext ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1)
        throw std::runtime_error("MD5 digest is not available");
    return ctx;
}

std::string systemMessage(const std::string& what, const std::string& path, int error) {
    return what + " '" + path + "': " + std::generic_category().message(error);
}

// A file descriptor that closes itself.
class FileDescriptor {
public:
    // Takes ownership of the descriptor. A negative one from a failed open is accepted, so callers
    // can wrap the result first and test get() afterwards.
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    // Not copyable, because two owners would close the same number twice.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Closes now, reporting the error that a deferred write may surface here.
    int close() {
        int r = ::close(fd_);
        // Cleared even when close fails, so that the destructor does not close the number again;
        // by then another thread may have been given it for a different file.
        fd_ = -1;
        return r;
    }

private:
    int fd_;
};

}  // namespace

std::string Util::md5(const std::string& source) {
    DigestContext ctx = newMd5();
    if (EVP_DigestUpdate(ctx.get(), source.data(), source.size()) != 1) throw std::runtime_error("MD5 digest failed");
    return digestText(ctx.get());
}

std::string Util::MD5Path(const std::string& source) {
    auto found = cachedMD5.find(source);
    if (found != cachedMD5.end()) return found->second;
    // emplace returns the iterator to the new entry, so the text is stored and returned without a
    // second lookup.
    return cachedMD5.emplace(source, md5(source)).first->second;
}

std::string Util::md5file(const std::string& file) {
    // Everything runs inside the try block, so open, read, digest and allocation failures alike
    // reach the caller as runtime_error with the same prefix.
    try {
        FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
        if (fd.get() < 0) throw std::runtime_error(systemMessage("cannot open", file, errno));
        DigestContext ctx = newMd5();
        std::vector<unsigned char> buffer(1 << 16);
        for (;;) {
            ssize_t n = ::read(fd.get(), buffer.data(), buffer.size());
            // A signal may interrupt a read before any data arrives; that is no failure, so the
            // read is repeated.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throw std::runtime_error(systemMessage("cannot read", file, errno));
            if (n == 0) break;
            if (EVP_DigestUpdate(ctx.get(), buffer.data(), static_cast<std::size_t>(n)) != 1)
                throw std::runtime_error("MD5 digest failed");
        }
        return digestText(ctx.get());
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("md5file() fail, error:") + e.what());
    }
}

// ---- Files -----------------------------------------------------------------

namespace {

// Encodes one code point in one to four bytes. U+20AC takes the three-byte branch: 0xE0 | 2, 0x80
// | 0x02, 0x80 | 0x2C, which is E2 82 AC. Surrogates and values above 0x10FFFF are not checked
// here; the decoders replace them before calling.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

constexpr char32_t kReplacement = 0xFFFD;

// Builds the value from its most significant byte down, whatever the byte order: little-endian 3D
// D8 is read as D8, then 3D, giving 0xD83D. The caller must make sure that `width` bytes remain
// from `at`.
std::uint32_t unit(const std::string& bytes, std::size_t at, std::size_t width, bool bigEndian) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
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
        // A high surrogate is joined only with a low one right behind it: D83D DE00 gives 0x10000
        // + (0x3D << 10) + 0x200 = 0x1F600. Otherwise only the first unit is consumed and becomes
        // U+FFFD, and the next is decoded on its own, so D800 0041 keeps its "A".
        if (c >= 0xD800 && c < 0xDC00 && i + 2 <= bytes.size()) {
            char32_t low = unit(bytes, i, 2, bigEndian);
            if (low >= 0xDC00 && low < 0xE000) {
                i += 2;
                appendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
                continue;
            }
        }
        appendUtf8(out, (c >= 0xD800 && c < 0xE000) ? kReplacement : c);
    }
    // An odd byte left at the end cannot form a unit and becomes one U+FFFD.
    if (i < bytes.size()) appendUtf8(out, kReplacement);
    return out;
}

std::string fromUtf32(const std::string& bytes, std::size_t start, bool bigEndian) {
    std::string out;
    std::size_t i = start;
    for (; i + 4 <= bytes.size(); i += 4) {
        char32_t c = unit(bytes, i, 4, bigEndian);
        appendUtf8(out, (c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) ? kReplacement : c);
    }
    // One to three leftover bytes give a single U+FFFD together, not one each.
    if (i < bytes.size()) appendUtf8(out, kReplacement);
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
    // Must be tested before the UTF-16 mark: FF FE is also the start of this one, and the shorter
    // test would claim UTF-32 files.
    if (startsWith(bytes, {0xFF, 0xFE, 0x00, 0x00})) return fromUtf32(bytes, 4, false);
    if (startsWith(bytes, {0x00, 0x00, 0xFE, 0xFF})) return fromUtf32(bytes, 4, true);
    if (startsWith(bytes, {0xFF, 0xFE})) return fromUtf16(bytes, 2, false);
    if (startsWith(bytes, {0xFE, 0xFF})) return fromUtf16(bytes, 2, true);
    // Without a mark the bytes are returned as they are, with no check that they are valid UTF-8.
    return bytes;
}

[[noreturn]] void throwSystem(const std::string& what, const fs::path& path, int error) {
    throw fs::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

std::string readAll(const std::string& path) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) throwSystem("cannot open file", path, errno);
    std::string bytes;
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throwSystem("cannot read file", path, errno);
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
}

void writeAll(int fd, const std::uint8_t* data, std::size_t size, const fs::path& path) {
    // write may accept only part of the data, so pointer and size advance by what was taken until
    // nothing is left. Empty data makes no call at all.
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throwSystem("cannot write file", path, errno);
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

// The temporary files that killed writers left in `directory`, removed the
// first time this process writes there (later ones are its own or a live
// writer's).
void reclaimOnce(const fs::path& directory) {
    static std::mutex mutex;
    static std::set<fs::path> reclaimed;
    {
        // The lock covers only the set, not the directory scan below, so writers to other
        // directories do not wait for it. A second thread may pass while the first still scans;
        // its temporary file carries this live process's id and is left alone.
        std::lock_guard lock(mutex);
        if (!reclaimed.insert(directory).second) return;
    }
    removeStaleEntries(directory, ".tmp-", ".part");
}

// Replaces `target` with exactly `size` bytes, or leaves it untouched.  The
// bytes go to a fresh file beside the target, reach the disk, and are renamed
// over it; a replaced file keeps its permission bits, and a symbolic link
// keeps pointing where it did, as with an in-place rewrite.
void replaceFile(const fs::path& target, const std::uint8_t* data, std::size_t size) {
    fs::path real = target;
    std::error_code ec;
    // rename acts on the link itself and would replace it with a plain file, so the write is aimed
    // at the file behind it. The temporary file then also lies in that file's directory, which
    // matters because rename cannot cross file systems.
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::canonical(target, ec);
        if (!ec) real = resolved;
    }
    struct stat old {};
    const bool existed = ::stat(real.c_str(), &old) == 0;

    reclaimOnce(real.parent_path());
    static std::atomic<unsigned> counter{0};
    fs::path temp;
    int raw = -1;
    // Names look like ".tmp-812-0.part". The shape has to agree with the prefix and suffix in
    // reclaimOnce, or leftovers are no longer found. O_EXCL refuses a name that already exists,
    // for instance a leftover of an earlier process with the same id, and the next counter value
    // is tried; any other error, or too many collisions, throws.
    for (int attempt = 0; raw < 0; ++attempt) {
        temp = real.parent_path() /
               (".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)) + ".part");
        raw = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (raw < 0 && (errno != EEXIST || attempt >= 100)) throwSystem("cannot create file", temp, errno);
    }
    FileDescriptor fd(raw);
    try {
        // open gave the new file 0666 less the umask, so an old mode such as 0755 must be put back
        // explicitly, before the file takes the target's name. The mask drops the file-type bits
        // of st_mode. A new target keeps the mode from open.
        if (existed && ::fchmod(fd.get(), old.st_mode & 07777) != 0) throwSystem("cannot set mode of", temp, errno);
        writeAll(fd.get(), data, size, temp);
        // Flushed before the rename, so that after a system crash the target's name does not lead
        // to content that never reached the disk.
        if (::fsync(fd.get()) != 0) throwSystem("cannot flush file", temp, errno);
        // Closed by hand rather than by the destructor, which would swallow an error; the target
        // is still untouched at this point.
        if (fd.close() != 0) throwSystem("cannot write file", temp, errno);
        if (::rename(temp.c_str(), real.c_str()) != 0) throwSystem("cannot replace file", real, errno);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
}

}  // namespace

std::int64_t Util::fileSize(const std::string& file) {
    return static_cast<std::int64_t>(fs::file_size(file));
}

std::string Util::GetFileText(const std::string& path) {
    return decodeText(readAll(path));
}

void Util::WriteFile(const std::string& path, const engine::Bytes& bytes, bool compress) {
    // Comes first because the temporary file is created in the target's own directory, which must
    // exist by then.
    EnsureHaveDir(path);
    if (compress) {
        // Packed completely in memory before any file is opened, so a compression failure leaves
        // the old file as it was.
        engine::Bytes packed = Zip(bytes);
        replaceFile(path, packed.data(), packed.size());
    } else {
        replaceFile(path, bytes.data(), bytes.size());
    }
}

void Util::WriteTextFile(const std::string& path, const std::string& content, bool compress) {
    EnsureHaveDir(path);
    if (compress) {
        engine::Bytes packed = Zip(content);
        replaceFile(path, packed.data(), packed.size());
    } else {
        replaceFile(path, reinterpret_cast<const std::uint8_t*>(content.data()), content.size());
    }
}

void Util::CopyTo(ByteStream& src, ByteStream& dest) {
    std::uint8_t buffer[4096];
    while (const std::size_t n = src.Read(buffer, sizeof buffer)) dest.Write(buffer, n);
}

void Util::EnsureHaveDir(const std::string& path) {
    fs::path dir = fs::path(path).parent_path();
    // A bare "a.txt" is refused, while "./a.txt" and "/a.txt" have a directory part and pass.
    if (dir.empty()) throw std::invalid_argument("path has no directory part: '" + path + "'");
    if (!fs::is_directory(dir)) fs::create_directories(dir);
}

void Util::DirectoryCopy(const std::string& sourceDirName, const std::string& destDirName,
                         const std::vector<std::string>& ignores) {
    if (!fs::is_directory(sourceDirName))
        throw std::runtime_error("Source directory does not exist or could not be found: " + sourceDirName);

    // The listing is finished before the destination is created, so a new destination directly
    // inside the source does not show up in it and is not copied into itself.
    std::vector<fs::path> subdirs;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(sourceDirName)) {
        if (entry.is_directory()) subdirs.push_back(entry.path());
        else if (entry.is_regular_file()) files.push_back(entry.path());
    }
    if (!fs::is_directory(destDirName)) fs::create_directories(destDirName);

    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        // Matches any part of the name, not just an extension: "meta" also skips "metal.png".
        bool skip = std::any_of(ignores.begin(), ignores.end(),
                                [&](const std::string& ignore) { return name.find(ignore) != std::string::npos; });
        if (!skip) fs::copy_file(file, fs::path(destDirName) / name, fs::copy_options::overwrite_existing);
    }
    for (const fs::path& dir : subdirs)
        DirectoryCopy(dir.string(), (fs::path(destDirName) / dir.filename()).string(), ignores);
}

bool Util::IsIgnoreFile(const std::string& path) {
    if (path.starts_with(".")) return true;
    // The markers match anywhere, so they cover directories in the middle of a path and names such
    // as "a.metadata". Other hidden directories count only at the start: ".git/config" is ignored,
    // "sub/.git/config" is not.
    for (const char* marker : {".idea", ".meta", ".vscode"})
        if (path.find(marker) != std::string::npos) return true;
    // Hidden files are the dot files.
    return fs::path(path).filename().string().starts_with(".");
}

void Util::DeleteFile(const std::string& path) {
    // symlink_status looks at the link instead of its target, so a link is removed itself, even
    // when it is dangling or leads to a directory. Real directories are left alone.
    fs::file_status status = fs::symlink_status(path);
    if (fs::exists(status) && !fs::is_directory(status)) fs::remove(path);
}

void Util::DeleteDir(const std::string& path) {
    // A symbolic link to a directory does not count as one here, so neither the link nor the tree
    // behind it is touched.
    if (fs::is_directory(fs::symlink_status(path))) fs::remove_all(path);
}

namespace {

// Discarding drops the archive without writing, so an exception thrown while entries are being
// added leaves the target as it was.
struct ArchiveDiscard {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveDiscard>;

[[noreturn]] void throwArchive(const std::string& what, const std::string& target, zip_error_t* error) {
    // The text is composed before the throw because the error belongs to the archive, which is
    // discarded as the stack unwinds.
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
    // For "game/" the root is "game" and the prefix 5, so "game/a/b.txt" becomes "a/b.txt". The
    // root "/" already ends in its separator, so its prefix is 1 and "/a.txt" becomes "a.txt".
    const std::size_t prefix = root.size() + (root.back() == '/' ? 0 : 1);

    // The archive replaces the target only when complete, so an old target
    // inside the tree is still there while listing and must not be packed.
    std::error_code ec;
    const bool targetExists = fs::exists(target, ec);
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        // Compares the files themselves rather than their spelling, so the target is recognised
        // even when it was given by another path.
        if (targetExists && fs::equivalent(entry.path(), target, ec)) continue;
        files.push_back(entry.path());
    }
    // Directory iteration has no defined order; sorting makes the entry order depend on the names
    // alone. Paths compare part by part, so "a/z" comes before "a-b".
    std::sort(files.begin(), files.end());

    int openError = 0;
    // ZIP_TRUNCATE ignores the content of an existing archive instead of adding to it. The target
    // itself is not written until zip_close.
    Archive archive(zip_open(target.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &openError));
    if (!archive) {
        zip_error_t error;
        // A failed open leaves no archive to ask for its error, only a code, which is wrapped here
        // to get its text. The message must be built before zip_error_fini releases it.
        zip_error_init_with_code(&error, openError);
        std::string message = std::string("PackZip: cannot create '") + target + "': " + zip_error_strerror(&error);
        zip_error_fini(&error);
        throw std::runtime_error(message);
    }
    zip_int64_t entries = 0;
    for (const fs::path& file : files) {
        const std::string name = file.string().substr(prefix);
        if (IsIgnoreFile(name)) continue;
        // Length -1 means up to the end of the file. libzip reads the content only in zip_close,
        // so the files have to stay in place until then.
        zip_source_t* content = zip_source_file(archive.get(), file.c_str(), 0, -1);
        if (!content) throwArchive("cannot read " + file.string() + " for", target, zip_get_error(archive.get()));
        zip_int64_t index = zip_file_add(archive.get(), name.c_str(), content, ZIP_FL_ENC_GUESS);
        if (index < 0) {
            // zip_file_add takes over the source only when it succeeds; after a failure it is
            // still ours to free.
            zip_source_free(content);
            throwArchive("cannot add " + name + " to", target, zip_get_error(archive.get()));
        }
        // The last argument, 0, selects the default compression level.
        if (zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0) != 0)
            throwArchive("cannot compress " + name + " in", target, zip_get_error(archive.get()));
        ++entries;
    }
    if (entries == 0) {
        // The library writes no file at all for an archive without entries.
        replaceFile(target, kEmptyArchive, sizeof kEmptyArchive);
        return;
    }
    // Reads, compresses and writes all entries, so an unreadable source file may surface only
    // here. After a failure the archive still exists and the unique_ptr discards it.
    if (zip_close(archive.get()) != 0) throwArchive("cannot write", target, zip_get_error(archive.get()));
    // A successful zip_close has already freed the archive; without the release the deleter would
    // free it a second time.
    archive.release();
}

// ---- Byte transforms of the native runtime library -------------------------

namespace {

using NativeTransform = unsigned char* (*)(const unsigned char*, int, int*);

// The block comes from the native library's allocator and has to go back through its own free
// function, not delete.
struct NativeFree {
    void operator()(unsigned char* block) const { native_free(block); }
};

// The native library never writes through its input, so the content is
// handed over in place; its result block is copied out and released here.
engine::Bytes transform(NativeTransform native, const char* name, engine::Bytes content) {
    if (content.empty()) return content;
    // The native functions take the length as int, and a larger size would be cut by the cast
    // below.
    if (content.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw std::length_error(std::string(name) + ": " + std::to_string(content.size()) +
                                " bytes are more than the native transform takes");
    int outlen = 0;
    const std::unique_ptr<unsigned char, NativeFree> result(
        native(content.data(), static_cast<int>(content.size()), &outlen));
    // No block or no positive length means nothing was changed, so the input goes back to the
    // caller. If a block came with such a length, the unique_ptr still frees it.
    if (outlen <= 0 || !result) return content;
    return engine::Bytes(result.get(), result.get() + outlen);
}

}  // namespace

engine::Bytes Util::Strip(engine::Bytes content) { return transform(strip, "Strip", std::move(content)); }

engine::Bytes Util::Escape(engine::Bytes content) { return transform(escape, "Escape", std::move(content)); }

}  // namespace KSFramework
