// ResolveState — what travels through one host-name resolution: the name
// asked for and the addresses the resolver answered.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <asio/ip/address.hpp>

namespace KSFramework {

class ResolveState {
public:
    explicit ResolveState(std::string host) : hostName(std::move(host)) {}

    const std::string& host() const { return hostName; }
    void host(std::string value) { hostName = std::move(value); }
    const std::vector<asio::ip::address>& IPs() const { return resolvedIPS; }
    void IPs(std::vector<asio::ip::address> value) { resolvedIPS = std::move(value); }

private:
    std::string hostName;
    std::vector<asio::ip::address> resolvedIPS;
};

}  // namespace KSFramework
