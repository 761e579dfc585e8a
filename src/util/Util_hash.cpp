// Util — MD5 as 32 lower-case hexadecimal digits, of text and of files.
#include "util/Util.h"

#include <fcntl.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

#include "base/Md5.h"
#include "util/FileDescriptor.h"

namespace KSFramework {

// Hashes text in one call and files in chunks, both to the same lower-case form. Text hashed
// through the caching variant is kept in the shared state and looked up there first.
std::string Util::md5(const std::string& source) { return base::md5Hex(source); }

std::string Util::MD5Path(const std::string& source) {
    std::unordered_map<std::string, std::string>& cache = state().cachedMD5;
    auto found = cache.find(source);
    if (found != cache.end()) return found->second;
    // The key is the text itself, even when it is a path; no file is opened, so an entry cannot go
    // stale.
    return cache.emplace(source, md5(source)).first->second;
}

std::string Util::md5file(const std::string& file) {
    try {
        FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
        if (fd.get() < 0) throw std::runtime_error(systemMessage("cannot open", file, errno));
        base::Md5 md5;
        std::vector<unsigned char> buffer(1 << 16);
        for (;;) {
            // A read may return fewer bytes than asked, so only zero ends the loop; an interrupted
            // one is simply repeated.
            ssize_t n = ::read(fd.get(), buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throw std::runtime_error(systemMessage("cannot read", file, errno));
            if (n == 0) break;
            md5.update(buffer.data(), static_cast<std::size_t>(n));
        }
        const base::Bytes digest = md5.finish();
        return base::hexText(digest.data(), digest.size(), base::HexCase::Lower);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("md5file() fail, error:") + e.what());
    }
}

}  // namespace KSFramework
