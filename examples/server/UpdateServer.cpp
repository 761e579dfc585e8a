// UpdateServer — the release read once at start, served from memory of its
// file list and from disk for the files themselves.
#include "UpdateServer.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include <httplib.h>

#include "ServerLoop.h"

namespace gameserver {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("update server: cannot read " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

UpdateServer::UpdateServer(const fs::path& release, const std::string& address)
    : release_(release), http_(std::make_unique<httplib::Server>()) {
    const asio::ip::address host = ServerLoop::loopback("update server", address);
    if (!fs::is_directory(release)) throw std::invalid_argument("update server: no release directory at " + release.string());
    files_ = KSFramework::FileList::of(release);
    fileList_ = KSFramework::FileList::text(files_);

    // httplib tries handlers in the order they were registered, so this exact path has to come
    // before the catch-all pattern; the other way round, files.txt would be looked up in files_
    // like a release file.
    http_->Get("/files.txt", [this](const httplib::Request&, httplib::Response& response) {
        response.set_content(fileList_, "text/plain; charset=utf-8");
    });
    http_->Get(R"(/(.+))", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string path = request.matches[1];
        if (!files_.contains(path)) {
            response.status = 404;
            return;
        }
        // Read from disk on each request, so a file removed after start throws here, before either
        // counter moves.
        const std::string content = readFile(release_ / path);
        response.set_content(content, "application/octet-stream");
        bytesSent_ += content.size();
        ++filesSent_;
    });
    const std::string hostText = host.to_string();
    const int port = http_->bind_to_any_port(hostText);
    if (port <= 0) throw std::runtime_error("update server: cannot listen on " + hostText);
    url_ = "http://" + (host.is_v6() ? "[" + hostText + "]" : hostText) + ":" + std::to_string(port);
    // Started last: the handlers read files_ and fileList_ on other threads without a lock, which
    // works because both are complete by now and do not change afterwards.
    thread_ = std::thread([this] { http_->listen_after_bind(); });
}

UpdateServer::~UpdateServer() {
    http_->stop();
    thread_.join();
}

}  // namespace gameserver
