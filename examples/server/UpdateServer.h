// UpdateServer — a hot-update file server on loopback: it serves the files
// of one release directory over HTTP, and "files.txt", the release's file
// list as KSFramework::FileList writes it (which leaves out the gate
// configuration), which a hot-update script compares with what it has.
// Only the listed files are served, so no request path reaches outside the
// release.  It counts what it has sent, for
// a caller that shows the download's progress.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "pack/FileList.h"

namespace httplib {
class Server;
}

namespace gameserver {

class UpdateServer {
public:
    using File = KSFramework::FileList::File;

    // Reads the release (every file FileList lists) and listens on `address` (127.0.0.1 or
    // ::1) at any free port.  Throws std::invalid_argument for an address
    // that is not loopback or a release that is not a directory, and
    // std::runtime_error when it cannot listen.
    UpdateServer(const std::filesystem::path& release, const std::string& address);
    ~UpdateServer();
    UpdateServer(const UpdateServer&) = delete;
    UpdateServer& operator=(const UpdateServer&) = delete;

    // "http://127.0.0.1:PORT", no trailing slash.
    const std::string& url() const { return url_; }
    const std::map<std::string, File>& files() const { return files_; }
    // The file list as served.
    const std::string& fileList() const { return fileList_; }

    // Release files (not the list) sent in full, and their bytes.
    std::uint64_t filesSent() const { return filesSent_; }
    std::uint64_t bytesSent() const { return bytesSent_; }

private:
    const std::filesystem::path release_;
    std::map<std::string, File> files_;
    std::string fileList_;
    std::string url_;
    std::unique_ptr<httplib::Server> http_;
    std::thread thread_;
    std::atomic<std::uint64_t> filesSent_ = 0;
    std::atomic<std::uint64_t> bytesSent_ = 0;
};

}  // namespace gameserver
