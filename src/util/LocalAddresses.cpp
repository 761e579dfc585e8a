// LocalAddresses — getifaddrs, and the last-match choice.
#include "util/LocalAddresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <system_error>

namespace KSFramework {

// Reads the system's interface addresses as text and chooses one of them. Here getifaddrs yields a
// linked list that is copied into entries, keeping its order, which later decides the choice. The
// function select touches no system state: it works on the entries and the IPv6 flag it is given,
// which list and ipv6Supported can supply.
std::vector<LocalAddresses::Entry> LocalAddresses::list() {
    ifaddrs* first = nullptr;
    if (getifaddrs(&first) != 0) throw std::system_error(errno, std::generic_category(), "getifaddrs");
    // Frees the system's list on every way out, also when adding an entry throws.
    std::unique_ptr<ifaddrs, void (*)(ifaddrs*)> owned(first, freeifaddrs);
    std::vector<Entry> entries;
    for (const ifaddrs* entry = first; entry; entry = entry->ifa_next) {
        // An interface without an address is listed with a null ifa_addr.
        if (!entry->ifa_addr) continue;
        char text[INET6_ADDRSTRLEN] = {};
        if (entry->ifa_addr->sa_family == AF_INET) {
            const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
            inet_ntop(AF_INET, &address->sin_addr, text, sizeof text);
            entries.push_back({entry->ifa_name, false, text});
        } else if (entry->ifa_addr->sa_family == AF_INET6) {
            const auto* address = reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr);
            inet_ntop(AF_INET6, &address->sin6_addr, text, sizeof text);
            std::string form = text;
            // The scope is appended as a number, not an interface name: fe80::1 in scope 2 becomes
            // "fe80::1%2".
            if (address->sin6_scope_id != 0) form += "%" + std::to_string(address->sin6_scope_id);
            entries.push_back({entry->ifa_name, true, std::move(form)});
        }
    }
    return entries;
}

bool LocalAddresses::ipv6Supported() {
    const int probe = socket(AF_INET6, SOCK_DGRAM, 0);
    if (probe < 0) return false;
    close(probe);
    return true;
}

std::optional<std::string> LocalAddresses::select(const std::vector<Entry>& entries, std::int32_t family,
                                                  bool ipv6Supported) {
    // Null means that IPv6 is not available; an empty string means that no address was found.
    if (family == 1 && !ipv6Supported) return std::nullopt;
    if (family != 0 && family != 1) return std::string();
    std::vector<std::string> interfaces;  // in the order of their first entry
    for (const Entry& entry : entries)
        if (std::find(interfaces.begin(), interfaces.end(), entry.interfaceName) == interfaces.end())
            interfaces.push_back(entry.interfaceName);
    std::string result;
    // Later matches overwrite earlier ones, grouped by interface. For IPv4 entries eth0 A, wlan0
    // B, eth0 C the result goes A, C, B, so B wins although C is last in the list.
    for (const std::string& name : interfaces)
        for (const Entry& entry : entries)
            if (entry.interfaceName == name && entry.ipv6 == (family == 1)) result = entry.text;
    return result;
}

}  // namespace KSFramework
