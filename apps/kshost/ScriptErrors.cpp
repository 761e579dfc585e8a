// ScriptErrors — a traceback is recognised by the line luaL_traceback
// starts it with; the script position by Lua's "chunk:line:".
#include "ScriptErrors.h"

#include <string_view>

#include "Quantities.h"

namespace kshost {
namespace {

constexpr std::string_view kTraceback = "stack traceback:\n";

// Where the traceback starts in `text`, npos when it has none.
std::size_t tracebackAt(std::string_view text) {
    if (text.starts_with(kTraceback)) return 0;
    const std::size_t at = text.find("\n" + std::string(kTraceback));
    return at == std::string_view::npos ? at : at + 1;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether `text` holds "chunk:line:", as Lua writes where an error was raised.
bool namesPosition(std::string_view text) {
    for (std::size_t colon = text.find(':'); colon != std::string_view::npos; colon = text.find(':', colon + 1)) {
        std::size_t end = colon + 1;
        while (end < text.size() && isDigit(text[end])) ++end;
        const bool chunk = colon > 0 && text[colon - 1] != ' ' && text[colon - 1] != ':';
        if (chunk && end > colon + 1 && end < text.size() && text[end] == ':') return true;
    }
    return false;
}

// The first level of the traceback that is a script's ("chunk:line"), not
// a C function's; empty when there is none.
std::string_view firstScriptLevel(std::string_view traceback) {
    std::size_t start = traceback.find('\n');
    while (start != std::string_view::npos) {
        const std::size_t end = traceback.find('\n', start + 1);
        std::string_view line = traceback.substr(start + 1, end == std::string_view::npos ? end : end - start - 1);
        start = end;
        while (line.starts_with('\t') || line.starts_with(' ')) line.remove_prefix(1);
        const std::size_t in = line.find(": in ");
        if (in == std::string_view::npos) continue;
        const std::string_view where = line.substr(0, in);
        const std::size_t colon = where.rfind(':');
        if (colon == std::string_view::npos || colon + 1 == where.size()) continue;
        if (where.substr(colon + 1).find_first_not_of("0123456789") == std::string_view::npos) return where;
    }
    return {};
}

}  // namespace

void ScriptErrors::see(const base::ConsoleMessage& message) {
    if (message.severity != base::Severity::Error) return;
    const std::string_view text = message.text;
    const std::size_t traceback = tracebackAt(text);
    if (traceback == std::string_view::npos) return;
    std::lock_guard lock(mutex_);
    if (count_++ > 0) return;
    const std::string_view firstLine = text.substr(0, text.find('\n'));
    first_ = std::string(firstLine);
    if (namesPosition(firstLine)) return;
    if (const std::string_view level = firstScriptLevel(text.substr(traceback)); !level.empty())
        first_ += " (at " + std::string(level) + ")";
}

std::size_t ScriptErrors::count() const {
    std::lock_guard lock(mutex_);
    return count_;
}

std::string ScriptErrors::summary() const {
    std::lock_guard lock(mutex_);
    if (count_ == 0) return {};
    return counted(count_, "script error") + "; the first: " + first_;
}

}  // namespace kshost
