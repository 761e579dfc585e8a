// KTool — lookups of shaders, host types and addresses, and facts about the
// device: write access to a folder, the kind of network.
#include "script/KTool.h"

#include "base/Log.h"
#include "net/IpAddressLookup.h"
#include "platform/engine/Engine.h"

#include <asio/ip/address.hpp>

#include <cstdio>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace Base {
namespace {

// Answers lookups by name and questions about the device. Shader lookups go through a cache in the
// shared state, while type lookups walk the host's assemblies afresh on each call. The folder
// check creates and deletes a small probe file under a random name. An address request either
// calls its callback before returning or hands it to the resolver.
std::string_view trimSpaces(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Eight letters or digits, a dot and three more, fresh for each call.
std::string randomFileName() {
    static constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device source;
    // The upper end is inclusive and sizeof counts the terminating null: 37 - 2 = 35 is the index
    // of '9', the last usable character.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof alphabet - 2);
    std::string name;
    for (int i = 0; i < 12; ++i) name += i == 8 ? '.' : alphabet[pick(source)];
    return name;
}

}  // namespace

engine::Shader* KTool::FindShader(const std::string& name) {
    auto& cache = state().CacheShaders;
    if (const auto cached = cache.find(name); cached != cache.end()) return cached->second.get();
    engine::Shader* shader = engine::Shader::find(name);
    if (!shader) KSFramework::Log::Error("缺少Shader：{0}  ， 检查Graphics Settings的预置shader", name);
    // A failed lookup is stored too, so the error is logged when a name first misses and later
    // calls return null from the cache.
    cache.emplace(name, engine::Ref<engine::Shader>(shader));
    return shader;
}

const HostType* KTool::FindType(const std::string& name) {
    // "Name, Module[, more]" names its module.
    if (const std::size_t comma = name.find(','); comma != std::string::npos) {
        // For "A.B, Game, x" the type is "A.B" and the rest " Game, x" is cut at its next comma
        // and trimmed to "Game". Only that module is searched.
        const std::string_view rest = std::string_view(name).substr(comma + 1);
        return HostTypes::find(trimSpaces(std::string_view(name).substr(0, comma)),
                               trimSpaces(rest.substr(0, rest.find(','))));
    }
    // The host's own assembly goes first, so its type wins over one of the same name elsewhere.
    if (const HostType* own = HostTypes::find(name, HostTypes::HostAssembly)) return own;
    for (const std::string& assembly : HostTypes::assemblies())
        if (const HostType* found = HostTypes::find(name, assembly)) return found;
    return nullptr;
}

bool KTool::HasWriteAccessToFolder(const std::string& folderPath) {
    if (folderPath.empty()) return false;
    const std::filesystem::path probe = std::filesystem::path(folderPath) / randomFileName();
    // "x": create a new file only, never open one that is already there.
    std::FILE* file = std::fopen(probe.c_str(), "wx");
    if (!file) return false;
    const bool written = std::fputs("1", file) >= 0;
    // Output is buffered, so a full disk may show only when closing flushes it.
    const bool closed = std::fclose(file) == 0;
    std::error_code error;
    // Runs even after a failed write, to leave no probe behind; the error_code overload reports a
    // failure instead of throwing.
    const bool removed = std::filesystem::remove(probe, error);
    return written && closed && removed;
}

bool KTool::IsWifi() {
    return engine::Engine::current().settings().reachability == engine::Reachability::LocalAreaNetwork;
}

std::optional<std::string> KTool::GetIpAddressFromIpHostEntry(const IpHostEntry& entry) {
    for (const std::string& text : entry.addressList) {
        asio::error_code error;
        const asio::ip::address address = asio::ip::make_address(text, error);
        // Text that does not parse and IPv6 addresses are passed over; the first IPv4 address
        // wins.
        if (!error && address.is_v4()) return address.to_string();
    }
    return std::nullopt;
}

void KTool::GetIpAddress(const std::string& host, IpAddressCallback callback) {
    if (!callback) throw std::invalid_argument("GetIpAddress: the callback is null");
    asio::error_code error;
    const asio::ip::address address = asio::ip::make_address(host, error);
    if (!error) {
        callback(address.to_string());
        return;
    }
    IpAddressLookup::current().resolve(host, std::move(callback));
}

}  // namespace Base
