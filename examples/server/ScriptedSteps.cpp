// ScriptedSteps — cutting bytes into paced steps.
#include "ScriptedSteps.h"

#include <stdexcept>

namespace gameserver {

// Cuts the bytes front to back in one pass, each step owning a copy of its slice; ten bytes with
// pieces 4 and 3 give steps of 4, 3 and 3, the last two paused.
std::vector<Step> SplitSteps(const std::string& server, const Bytes& bytes, const std::vector<std::size_t>& pieces,
                             std::chrono::milliseconds pause) {
    std::vector<Step> steps;
    std::size_t at = 0;
    auto add = [&](std::size_t size) {
        const auto from = bytes.begin() + static_cast<std::ptrdiff_t>(at);
        steps.push_back(Step{Bytes(from, from + static_cast<std::ptrdiff_t>(size)),
                             steps.empty() ? std::chrono::milliseconds(0) : pause});
        at += size;
    };
    for (std::size_t size : pieces) {
        // Since `at` never exceeds the size, this subtraction cannot wrap.
        if (size > bytes.size() - at) throw std::invalid_argument(server + ": pieces longer than the bytes");
        add(size);
    }
    if (at < bytes.size()) add(bytes.size() - at);
    return steps;
}

}  // namespace gameserver
