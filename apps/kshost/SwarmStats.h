// SwarmStats — the swarm's events as JSON lines, one object per line,
// written whole from any client's thread.
#pragma once

#include <cstddef>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>

namespace kshost {

class SwarmStats {
public:
    // Writes nothing when `out` is null.
    explicit SwarmStats(std::ostream* out) : out_(out) {}

    // {"client":N,"kind":"KIND",FIELDS}: `fields` is "" or JSON members
    // ("\"ms\":12,\"status\":0").
    void event(std::size_t client, std::string_view kind, std::string_view fields = {});
    // Any JSON object, as one line.
    void line(std::string_view object);

    // `text` as a JSON string, quotes included.
    static std::string quoted(std::string_view text);

private:
    std::mutex mutex_;
    std::ostream* out_;
};

}  // namespace kshost
