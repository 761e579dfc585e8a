// LocalAddresses — the machine's unicast addresses by network interface, and
// the choice GetLocalIP makes among them.  The choice is kept apart from the
// system query so that it can run on any given list.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace KSFramework {

class LocalAddresses {
public:
    struct Entry {
        std::string interfaceName;
        bool ipv6 = false;
        std::string text;  // standard text form; IPv6 scoped addresses end in "%" + scope id
    };

    LocalAddresses() = delete;

    // Every IPv4 and IPv6 address of every interface, whatever its type or
    // state, in the order the system lists them.
    static std::vector<Entry> list();
    // Whether an IPv6 socket can be made here.
    static bool ipv6Supported();

    // Null when `family` is 1 (IPv6) and `ipv6Supported` is false.
    // Otherwise the text of the last address of the family (0 IPv4, 1 IPv6)
    // taking the interfaces in the order of their first entry and each
    // interface's addresses in order; "" when none matches or `family` is
    // neither 0 nor 1.
    static std::optional<std::string> select(const std::vector<Entry>& entries, std::int32_t family,
                                             bool ipv6Supported);
};

}  // namespace KSFramework
