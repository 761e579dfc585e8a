// AvatarTest — ResMgr's avatar download and upload against a real HTTP
// server on loopback: the memory and file caches, what the callback gets,
// the file written, and ids that are no plain file names.
#include "resources/ResMgr.h"

#include <openssl/evp.h>

#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "base/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Texture2D.h"
#include "net/NetworkManager.h"
#include "resources/KResourceModule.h"
#include "support/FrameWait.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempDir.h"

namespace KSFramework {
namespace {

namespace fs = std::filesystem;
using testing_support::runFramesUntil;

std::string base64(const base::Bytes& bytes) {
    // Base64 writes 4 characters for every started group of 3 bytes: 4 bytes give 4 * ((4 + 2) /
    // 3) = 8. EVP_EncodeBlock also writes a closing zero, which lands on the string's own
    // terminator.
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), static_cast<int>(bytes.size()));
    return text;
}

// A 4 x 2 picture, red on the left half.
base::Bytes picture() {
    // All 32 bytes start at 255, opaque white. Clearing green and blue for x below 2 leaves red:
    // for x = 1, y = 1 these are the bytes 21 and 22.
    base::Bytes rgba(4 * 2 * 4, 255);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) rgba[(y * 4 + x) * 4 + 1] = rgba[(y * 4 + x) * 4 + 2] = 0;
    return engine::Texture2D("p", 4, 2, rgba).encodeToJpeg(90);
}

// A plain copy of what the callback received, so that it can be examined after the routine has
// ended. A width of 0 stands for no texture.
struct Answer {
    std::string key;
    std::string time;
    int width = 0;
};

class AvatarTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.settings().platform = engine::Platform::WindowsPlayer;
        // The files under Head are written below this directory, so a temporary one keeps the
        // tests apart from each other.
        engine.settings().persistentDataDirectory = data.path().string();
        KResourceModule::Instance(false);
        host = engine.createObject("Boot")->addComponent<NetworkManager>();
        // The handlers run on the server's threads, which is why the request counter is atomic.
        // The time stamp 789 differs from the times in the tests' keys, so an answer's time tells
        // where it came from.
        web.server().Get("/head", [this](const httplib::Request&, httplib::Response& response) {
            ++asked;
            response.set_content(R"({"lastChangeTime": 789, "avatar": ")" + base64(picture()) + "\"}",
                                 "application/json");
        });
        web.server().Get("/missing", [this](const httplib::Request&, httplib::Response& response) {
            ++asked;
            response.status = 404;
        });
        web.server().Post("/upload", [this](const httplib::Request& request, httplib::Response& response) {
            ++asked;
            // Stored before the response is set, so it is complete by the time the routine has its
            // answer and the test reads it.
            uploaded = request.get_file_value("avatar").content;
            response.set_content(R"({"code":20000})", "application/json");
        });
        web.start();
    }
    // The callback keeps a reference to the caller's optional, which must outlive the routine. An
    // optional that is still empty afterwards means the callback was never called.
    ResMgr::AvatarCallback into(std::optional<Answer>& answer) {
        return [&answer](const std::string& key, const std::string& time, ui::Texture* texture) {
            answer = Answer{key, time, texture && texture->nativeTexture() ? texture->nativeTexture()->width() : 0};
        };
    }
    // Runs the routine on the host component to its end.
    void run(engine::Routine routine) {
        const engine::RoutineHandle handle = host->startRoutine(std::move(routine));
        // A fatal assertion returns only from this helper, not from the test that called it, so
        // the test goes on to its own checks after a timeout.
        ASSERT_TRUE(runFramesUntil(engine, [&] { return handle.finished(); }));
    }

    testing_support::TempDir data;
    engine::Engine engine;
    // What the handlers write, declared before the server so that it
    // outlives the server's threads.
    std::atomic<int> asked = 0;
    std::string uploaded;
    testing_support::LoopbackHttpServer web;
    NetworkManager* host = nullptr;
};

TEST_F(AvatarTest, ADownloadWritesTheFileAndASecondCallAnswersFromMemory) {
    std::optional<Answer> first;
    // The key splits at the underscore into the id 123 and the time 456. The file is named after
    // the id alone, so a newer time for the same id maps to the same file.
    run(ResMgr::Current().DownloadImage("123_456", false, web.url("/head"), into(first)));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->key, "123_456");
    EXPECT_EQ(first->time, "789");  // the server's time stamp
    EXPECT_EQ(first->width, 4);
    EXPECT_EQ(asked, 1);
    const fs::path file = data.path() / "Head/123.jpg";
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(engine::Texture2D::decode("f", [&] {
                  const std::string bytes = testing_support::TempDir::read(file);
                  return base::Bytes(bytes.begin(), bytes.end());
              }())->width(),
              4);

    std::optional<Answer> second;
    // The refresh flag is true here, yet no request is sent: the memory cache is asked first, and
    // the flag does not override it. The time then comes from the key and not from the server.
    run(ResMgr::Current().DownloadImage("123_456", true, web.url("/head"), into(second)));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->time, "456");  // the key's own time
    EXPECT_EQ(asked, 1);
}

TEST_F(AvatarTest, TheLocalFileServesUnlessARefreshIsAsked) {
    const base::Bytes jpeg = picture();
    data.write("Head/7.jpg", std::string(jpeg.begin(), jpeg.end()));
    std::optional<Answer> local;
    // Nothing is in memory yet, so the file for id 7 answers, and the time 1 is taken from the
    // key.
    run(ResMgr::Current().DownloadImage("7_1", false, web.url("/head"), into(local)));
    ASSERT_TRUE(local);
    EXPECT_EQ(local->time, "1");
    EXPECT_EQ(asked, 0);

    std::optional<Answer> refreshed;
    // A new time makes a new key, so the memory entry of "7_1" can't answer. Only then does the
    // refresh flag decide, and it passes over the file that exists.
    run(ResMgr::Current().DownloadImage("7_2", true, web.url("/head"), into(refreshed)));
    ASSERT_TRUE(refreshed);
    EXPECT_EQ(refreshed->time, "789");
    EXPECT_EQ(asked, 1);
}

TEST_F(AvatarTest, AFailedDownloadCachesNothingAndCallsNothing) {
    std::optional<Answer> answer;
    run(ResMgr::Current().DownloadImage("9_1", false, web.url("/missing"), into(answer)));
    // The callback isn't told about the failure, so a caller that waits for it would wait for
    // ever; only the end of the routine shows that the download is over.
    EXPECT_FALSE(answer);
    // The memory cache is keyed by the full key, id and time together, unlike the file.
    EXPECT_FALSE(ResMgr::state().urlTextureList->contains("9_1"));
    EXPECT_FALSE(fs::exists(data.path() / "Head/9.jpg"));
}

TEST_F(AvatarTest, AKeyWithoutUnderscoreDoesNothing) {
    std::optional<Answer> answer;
    // Without an underscore there is no id to name a file by. The routine ends quietly, in
    // contrast to a malformed id, which throws.
    run(ResMgr::Current().DownloadImage("123", false, web.url("/head"), into(answer)));
    EXPECT_FALSE(answer);
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(ResMgr::state().urlTextureList && ResMgr::state().urlTextureList->empty());
}

TEST_F(AvatarTest, IdsThatAreNoPlainFileNamesAreRefusedByTheCall) {
    data.write("pick.png", "x");
    // The last id needs its explicit length to keep the zero byte; without it the string would be
    // the valid id "a".
    for (const std::string& id : std::vector<std::string>{"", "..", "../etc", "a\\b", std::string("a\0b", 3)}) {
        SCOPED_TRACE(id);
        std::optional<Answer> answer;
        // The throw comes from the call itself, before any routine is started. A check inside the
        // routine body would surface only when the routine runs, and this test never runs one.
        EXPECT_THROW(ResMgr::Current().DownloadImage(id + "_1", false, web.url("/head"), into(answer)),
                     std::invalid_argument);
        // The file pick.png is no picture either, but the bad id is reported first, before the
        // content matters.
        EXPECT_THROW(ResMgr::Current().UploadHead("pick.png", web.url("/upload"), id, nullptr), std::invalid_argument);
        EXPECT_FALSE(answer);
    }
    // "a/b_1" splits at "_" into the id "a/b".
    EXPECT_THROW(ResMgr::Current().DownloadImage("a/b_1", false, web.url("/head"), nullptr), std::invalid_argument);
    EXPECT_EQ(asked, 0);
    // Not even the directory may be created for a refused id, and the file chosen for upload stays
    // where it was.
    EXPECT_FALSE(fs::exists(data.path() / "Head"));
    EXPECT_TRUE(fs::exists(data.path() / "pick.png"));
}

TEST_F(AvatarTest, UploadHeadSendsTheFileAsJpegAndMovesItWhenAccepted) {
    const base::Bytes jpeg = picture();
    data.write("pick.jpg", std::string(jpeg.begin(), jpeg.end()));
    std::optional<std::string> error;
    // The file name is relative to the data directory, and the id 42 becomes the new file name
    // under Head.
    run(ResMgr::Current().UploadHead("pick.jpg", web.url("/upload"), "42",
                                    [&](const std::string& e, const std::string&) { error = e; }));
    ASSERT_TRUE(error);
    // An empty error text means success, so the callback must have been called and have passed
    // exactly that.
    EXPECT_EQ(*error, "");
    // Decoding what the server received shows that a whole picture arrived, as its width of 4 is
    // read back.
    EXPECT_EQ(engine::Texture2D::decode("u", base::Bytes(uploaded.begin(), uploaded.end()))->width(), 4);
    EXPECT_TRUE(fs::exists(data.path() / "Head/42.jpg"));
    EXPECT_FALSE(fs::exists(data.path() / "pick.jpg"));
}

TEST_F(AvatarTest, ACallbackThatFailsIsReportedAndEndsOnlyItself) {
    const base::Bytes jpeg = picture();
    data.write("pick.jpg", std::string(jpeg.begin(), jpeg.end()));
    base::ConsoleCapture console;
    run(ResMgr::Current().DownloadImage("123_456", false, web.url("/head"),
                                        [](const std::string&, const std::string&, ui::Texture*) {
                                            throw std::runtime_error("download callback broke");
                                        }));
    // Running a second routine on the same host also shows that the first callback's exception did
    // not stop the host from running routines.
    run(ResMgr::Current().UploadHead("pick.jpg", web.url("/upload"), "42", [](const std::string&, const std::string&) {
        throw std::runtime_error("upload callback broke");
    }));
    EXPECT_EQ(console.count("The avatar download callback failed: download callback broke"), 1u);
    EXPECT_EQ(console.count("The avatar upload callback failed: upload callback broke"), 1u);
    // The cache entry and the moved file survive the exception, so a broken callback costs neither
    // the download nor the upload.
    EXPECT_TRUE(ResMgr::state().urlTextureList->contains("123_456")) << "the download itself stands";
    EXPECT_TRUE(fs::exists(data.path() / "Head/42.jpg")) << "the upload itself stands";
}

TEST_F(AvatarTest, UploadHeadOfAFileOutsideTheDataDirectoryIsRefusedByTheCall) {
    testing_support::TempDir outside;
    // The data directory lies two levels down, so "../../victim2.png" leads to a file that exists.
    // The second name first enters Head and needs one more step up to reach the same place.
    const fs::path documents = outside.path() / "docs" / "game";
    fs::create_directories(documents);
    engine.settings().persistentDataDirectory = documents.string();
    const base::Bytes jpeg = picture();
    // The content is a real picture, so only the location can be the reason for the refusal.
    outside.write("victim2.png", std::string(jpeg.begin(), jpeg.end()));
    for (const std::string& fileName : std::vector<std::string>{"../../victim2.png", "Head/../../../victim2.png"}) {
        SCOPED_TRACE(fileName);
        try {
            (void)ResMgr::Current().UploadHead(fileName, web.url("/upload"), "u1", nullptr);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& error) {
            // The message has to name the argument at fault, because a bad id raises the same
            // exception type.
            EXPECT_NE(std::string(error.what()).find("fileName"), std::string::npos) << error.what();
        }
    }
    EXPECT_EQ(asked, 0);
    // The file outside must be neither moved nor altered, which comparing its full content proves.
    EXPECT_EQ(testing_support::TempDir::read(outside.path() / "victim2.png"), std::string(jpeg.begin(), jpeg.end()));
    EXPECT_FALSE(fs::exists(documents / "Head"));
}

TEST_F(AvatarTest, UploadHeadOfAFileThatIsNoPictureSendsNothing) {
    // The content decides and not the .jpg ending: the file can't be decoded, so the routine ends
    // before a request is made, without calling back.
    data.write("pick.jpg", "not a picture");
    bool called = false;
    run(ResMgr::Current().UploadHead("pick.jpg", web.url("/upload"), "42",
                                    [&](const std::string&, const std::string&) { called = true; }));
    EXPECT_FALSE(called);
    EXPECT_EQ(asked, 0);
}

}  // namespace
}  // namespace KSFramework
