// Util — text measured in GBK bytes, through the C library's iconv.
#include "util/Util.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "base/World.h"

namespace KSFramework {
namespace {

// One conversion direction of iconv, reset before each use.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("no conversion from ") + from + " to " + to + ": " +
                                     std::strerror(errno));
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts `input`; at a sequence it cannot take (invalid, incomplete or
    // missing in the target) it writes `substitute` and skips the bytes
    // `skip` says.
    template <class Skip>
    std::string convert(const std::string& input, std::string_view substitute, Skip skip) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string out(input.size() * 2 + 16, '\0');
        char* in = const_cast<char*>(input.data());
        std::size_t inLeft = input.size();
        std::size_t used = 0;
        while (inLeft > 0) {
            char* next = out.data() + used;
            std::size_t outLeft = out.size() - used;
            const std::size_t result = iconv(cd_, &in, &inLeft, &next, &outLeft);
            used = out.size() - outLeft;
            if (result != static_cast<std::size_t>(-1)) break;
            if (errno == E2BIG) {
                out.resize(out.size() * 2);
            } else if (errno == EILSEQ || errno == EINVAL) {
                if (out.size() - used < substitute.size()) out.resize(out.size() * 2);
                out.replace(used, substitute.size(), substitute);
                used += substitute.size();
                const std::size_t skipped = std::min(inLeft, skip(in, inLeft));
                in += skipped;
                inLeft -= skipped;
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            } else {
                throw std::runtime_error(std::string("text conversion failed: ") + std::strerror(errno));
            }
        }
        out.resize(used);
        return out;
    }

private:
    iconv_t cd_;
};

// The bytes one replacement stands for at the start of an ill-formed or
// unconvertible UTF-8 sequence: a whole well-formed character, or else the
// longest start of one (at least one byte), as UTF-8 decoders replace them.
std::size_t utf8SequenceLength(const char* text, std::size_t size) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
    else return 1;
    std::size_t taken = 1;
    while (taken < length && taken < size) {
        const unsigned char c = byte(taken);
        if (taken == 1 ? (c < low || c > high) : (c < 0x80 || c > 0xBF)) break;
        ++taken;
    }
    return taken;
}

// The client world's conversions, opened on first use.
struct GbkCodecs {
    Converter encoder{"GBK", "UTF-8"};
    Converter decoder{"UTF-8", "GBK"};
};

GbkCodecs& codecs() { return base::World::current().get<GbkCodecs>(); }

// "?" is what the GBK encoder writes for a character it lacks.
std::string toGbk(const std::string& utf8) { return codecs().encoder.convert(utf8, "?", utf8SequenceLength); }

// U+FFFD for each byte the GBK decoder cannot take, a lone lead byte included.
std::string fromGbk(const std::string& gbk) {
    return codecs().decoder.convert(gbk, "\xEF\xBF\xBD", [](const char*, std::size_t) -> std::size_t { return 1; });
}

}  // namespace

std::int32_t Util::GetGBLength(const std::string& utf8String) {
    const std::size_t length = toGbk(utf8String).size();
    if (length > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw std::out_of_range("GetGBLength: the text is too long for a 32-bit length");
    return static_cast<std::int32_t>(length);
}

std::string Util::GetStringByLimit(const std::string& utf8String, std::int32_t limit) {
    if (limit < 0) throw std::invalid_argument("GetStringByLimit: the limit " + std::to_string(limit) + " is negative");
    std::string gbk = toGbk(utf8String);
    if (gbk.size() > static_cast<std::size_t>(limit)) gbk.resize(static_cast<std::size_t>(limit));
    return fromGbk(gbk);
}

}  // namespace KSFramework
