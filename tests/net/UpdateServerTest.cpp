// UpdateServerTest — the hot-update file server: its file list, the files it
// serves (only the listed ones), its counters and the addresses it refuses.
#include <gtest/gtest.h>

#include <httplib.h>

#include <stdexcept>
#include <string>

#include "UpdateServer.h"
#include "base/Md5.h"
#include "support/TempDir.h"

namespace {

using gameserver::UpdateServer;

// The tests run an UpdateServer over a release directory on loopback and query it with an HTTP
// client, or check that its constructor refuses bad arguments. The release holds two files that
// the server lists and a config.json that it leaves out, so being on disk can be told apart from
// being served. A second directory holds a file that no request may reach. The expected list lines
// and byte counts follow from the contents written in the constructor.
class UpdateServerTest : public testing::Test {
protected:
    UpdateServerTest() {
        release.write("version.txt", "2.0.0\n");
        release.write("Bundles/Android/lgame", std::string(5000, 'x'));
        release.write("config.json", "{}");
        outside.write("secret.txt", "not in the release");
    }

    testing_support::TempDir release;
    testing_support::TempDir outside;
};

TEST_F(UpdateServerTest, ListsAndServesTheReleaseAndCountsWhatItSent) {
    UpdateServer server(release.path(), "127.0.0.1");
    ASSERT_EQ(server.url().rfind("http://127.0.0.1:", 0), 0u) << server.url();
    httplib::Client client(server.url());

    const auto list = client.Get("/files.txt");
    ASSERT_TRUE(list) << httplib::to_string(list.error());
    EXPECT_EQ(list->status, 200);
    // The comparison covers the order too: "B" sorts before "v" by byte value, so the bundle line
    // comes first. The size 6 is the five characters of "2.0.0" plus the newline.
    EXPECT_EQ(list->body, base::md5Hex(std::string(5000, 'x')) + " 5000 Bundles/Android/lgame\n" +
                              base::md5Hex("2.0.0\n") + " 6 version.txt\n");
    EXPECT_EQ(server.filesSent(), 0u) << "the list is not a release file";

    const auto bundle = client.Get("/Bundles/Android/lgame");
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->status, 200);
    EXPECT_EQ(bundle->body, std::string(5000, 'x'));
    EXPECT_EQ(server.filesSent(), 1u);
    EXPECT_EQ(server.bytesSent(), 5000u);
}

TEST_F(UpdateServerTest, WhatIsNotListedIsNotFound) {
    UpdateServer server(release.path(), "127.0.0.1");
    httplib::Client client(server.url());
    const std::string escape = "/../" + outside.path().filename().string() + "/secret.txt";
    // Calling c_str() keeps the braced list one of plain const char*, so its type can be deduced;
    // the loop variable then turns the current element into a string.
    for (const std::string path : {"/config.json", "/nothing", "/Bundles", escape.c_str(), "/%2e%2e/secret.txt"}) {
        SCOPED_TRACE(path);
        const auto response = client.Get(path.c_str());
        ASSERT_TRUE(response);
        EXPECT_EQ(response->status, 404);
        EXPECT_EQ(response->body.find("not in the release"), std::string::npos);
    }
    EXPECT_EQ(server.filesSent(), 0u);
}

TEST_F(UpdateServerTest, RefusesAddressesOtherThanLoopbackAndMissingReleases) {
    EXPECT_THROW(UpdateServer(release.path(), "0.0.0.0"), std::invalid_argument);
    EXPECT_THROW(UpdateServer(release.path() / "missing", "127.0.0.1"), std::invalid_argument);
}

}  // namespace
