// SwarmStats — one lock per line, flushed, so that a reader following the
// file sees whole lines as they happen.
#include "SwarmStats.h"

#include <cstdio>

namespace kshost {

// Pastes `fields` in as it stands, so string values in it must already have gone through quoted().
// For example, event(3, "boot", "\"ms\":12") writes {"client":3,"kind":"boot","ms":12}.
void SwarmStats::event(std::size_t client, std::string_view kind, std::string_view fields) {
    std::string object = "{\"client\":" + std::to_string(client) + ",\"kind\":" + quoted(kind);
    if (!fields.empty()) object.append(",").append(fields);
    object += '}';
    line(object);
}

void SwarmStats::line(std::string_view object) {
    if (!out_) return;
    // Held over both the write and the flush, so lines from two threads cannot mix.
    std::lock_guard lock(mutex_);
    *out_ << object << '\n';
    out_->flush();
}

std::string SwarmStats::quoted(std::string_view text) {
    std::string json = "\"";
    for (const char c : text) {
        switch (c) {
        case '"': json += "\\\""; break;
        case '\\': json += "\\\\"; break;
        case '\n': json += "\\n"; break;
        case '\r': json += "\\r"; break;
        case '\t': json += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                json += escaped;
            } else {
                json += c;
            }
        }
    }
    return json + '"';
}

}  // namespace kshost
