// StaleFiles — what writers that were killed leave behind: temporary files
// and directories named after the writing process ("<prefix><pid>-...").
// Whoever next writes beside them removes those whose process is gone; a
// live process's entries (another writer at work) are left alone.
#pragma once

#include <filesystem>
#include <string_view>

namespace KSFramework {

// Removes every entry of `directory` named `prefix` + a process id + "-" +
// anything + `suffix` whose process no longer exists.  Failures to list or
// remove are ignored: the clean-up never stands in the way of the write.
void removeStaleEntries(const std::filesystem::path& directory, std::string_view prefix, std::string_view suffix);

// Whether a process with that id exists (as seen from this one).
bool processExists(long pid);

}  // namespace KSFramework
