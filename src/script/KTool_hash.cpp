// KTool — MD5 digests of streams, files and UTF-16 text.
#include "script/KTool.h"

#include "base/Md5.h"
#include "base/Utf8.h"
#include "net/MemoryStream.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace Base {
namespace {

// Two digits a byte, so the text is twice `count` long. The range is not checked here: `from` +
// `count` must stay within the digest.
std::string upperHex(const base::Bytes& digest, std::size_t from, std::size_t count) {
    return base::hexText(digest.data() + from, count, base::HexCase::Upper);
}

// Reads `stream` to its end; `what` names it in the error of a failed read.
std::string md5OfStream(std::istream& stream, const std::string& what) {
    base::Md5 md5;
    std::array<char, 64 * 1024> buffer;
    // The last, short read sets eof and fail but still counts its bytes, so they are hashed before
    // the loop ends: 100000 bytes go in as 65536, then 34464.
    while (stream) {
        stream.read(buffer.data(), buffer.size());
        md5.update(buffer.data(), static_cast<std::size_t>(stream.gcount()));
    }
    // Reaching the end also sets the fail bit, so only the bad bit marks a read error.
    if (stream.bad()) throw std::runtime_error("MD5_Stream: " + what + " could not be read");
    return upperHex(md5.finish(), 0, 16);
}

}  // namespace

std::string KTool::MD5_Stream(std::istream& stream) { return md5OfStream(stream, "the stream"); }

std::string KTool::MD5_Stream(KSFramework::MemoryStream& stream) {
    base::Md5 md5;
    std::array<std::uint8_t, 64 * 1024> buffer;
    while (const std::size_t count = stream.Read(buffer.data(), buffer.size())) md5.update(buffer.data(), count);
    return upperHex(md5.finish(), 0, 16);
}

std::string KTool::MD5_File(const std::string& filePath) {
    // Binary mode keeps line endings untranslated, so the digest covers the stored bytes.
    std::ifstream file(filePath, std::ios::binary);
    if (!file.is_open())
        throw std::runtime_error("MD5_File: cannot open \"" + filePath + "\": " + std::strerror(errno));
    return md5OfStream(file, "\"" + filePath + "\"");
}

base::Bytes KTool::MD5_bytes(const std::string& str) {
    const std::u16string units = base::Utf8::toUtf16(str);
    base::Bytes littleEndian;
    littleEndian.reserve(units.size() * 2);
    // Low byte first whatever the host's byte order: "A" is hashed as 41 00.
    for (char16_t unit : units) {
        littleEndian.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        littleEndian.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    base::Md5 md5;
    md5.update(littleEndian.data(), littleEndian.size());
    return md5.finish();
}

std::string KTool::MD5_16bit(const std::string& str) {
    const base::Bytes digest = MD5_bytes(str);
    // Bytes 4 to 11 of the 16, giving 16 hex characters, the middle half of the full text.
    return upperHex(digest, 4, 8);
}

}  // namespace Base
