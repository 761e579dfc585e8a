// StaleFiles — finding the entries of dead writers by the pid in their name.
#include "util/StaleFiles.h"

#include <signal.h>

#include <cerrno>
#include <charconv>
#include <string>
#include <system_error>

namespace KSFramework {

namespace fs = std::filesystem;

// Removes what dead writers left behind, judging each entry by the pid in its name.
// removeStaleEntries filters by prefix and suffix, reads the pid between them and asks
// processExists before deleting.
bool processExists(long pid) {
    // For kill, zero and negative numbers mean process groups.
    if (pid <= 0) return false;
    // Signal 0 only tests for the process; EPERM means it exists but belongs to someone else.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

void removeStaleEntries(const fs::path& directory, std::string_view prefix, std::string_view suffix) {
    std::error_code ec;
    fs::directory_iterator entries(directory, ec);
    if (ec) return;
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix) || !name.ends_with(suffix) || name.size() < prefix.size() + suffix.size())
            continue;
        const std::string_view rest = std::string_view(name).substr(prefix.size());
        long pid = 0;
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
        // From ".tmp-1234-0.part" the pid is 1234 and end is at the dash.
        if (error != std::errc() || end == rest.data() || *end != '-' || processExists(pid)) continue;
        fs::remove_all(entry.path(), ec);
    }
}

}  // namespace KSFramework
