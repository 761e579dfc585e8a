// HttpPostTest — the network manager's form, JSON and avatar-upload posts
// against real HTTP servers on loopback: what goes over the wire, what the
// callbacks get, StopConnectHttp, time-outs, and the upload's file move.
#include "net/NetworkManager.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Console.h"
#include "platform/engine/Engine.h"
#include "resources/KResourceModule.h"
#include "support/FrameWait.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempDir.h"

namespace KSFramework {
namespace {

namespace fs = std::filesystem;
using testing_support::runFramesUntil;

// What one callback was given. The tests keep it in an optional, so an unset value means that the
// callback has not run, which differs from a call with empty texts.
struct Answer {
    std::string error;
    std::string text;
};

// One request as the server took it in. The raw body shows the bytes and their order; `params` and
// `files` show what a standard parser makes of them.
struct Seen {
    std::string contentType;
    std::string body;
    std::vector<std::pair<std::string, std::string>> params;
    std::vector<httplib::MultipartFormData> files;
};

class HttpPostTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.settings().platform = engine::Platform::WindowsPlayer;
        // The upload tests name their files relative to this directory: "pick.jpg" and
        // "Head/42.jpg" both resolve inside the temporary `data` directory.
        engine.settings().persistentDataDirectory = data.path().string();
        KResourceModule::Instance(false);
        // The manager is a component of an engine object, so its posts move on as the engine steps
        // frames. A test that stops stepping gets no callback.
        manager = engine.createObject("Boot")->addComponent<NetworkManager>();
        auto& http = web.server();
        // Every request is recorded; the path picks the answer.
        const auto record = [this](const httplib::Request& request) {
            // Handlers run on the server's threads while the test reads `seen` on its own, so each
            // access takes the mutex.
            std::lock_guard lock(mutex);
            Seen entry{request.get_header_value("Content-Type"), request.body, {}, {}};
            for (const auto& [name, value] : request.params) entry.params.emplace_back(name, value);
            for (const auto& [name, file] : request.files) entry.files.push_back(file);
            seen.push_back(entry);
        };
        http.Post("/ok", [record](const httplib::Request& q, httplib::Response& r) {
            record(q);
            r.set_content("fine", "text/plain");
        });
        // A failure that still carries a body, so that a test can tell the error text from the
        // server's own text.
        http.Post("/fail", [record](const httplib::Request& q, httplib::Response& r) {
            record(q);
            r.status = 500;
            r.set_content("server says no", "text/plain");
        });
        http.Post("/slow", [record](const httplib::Request& q, httplib::Response& r) {
            record(q);
            // The 2.5 second delay outlasts the limit of 1 that the time-out test sets, with room
            // to spare on a slow machine.
            std::this_thread::sleep_for(std::chrono::milliseconds(2500));
            r.set_content("late", "text/plain");
        });
        http.Post("/upload/(\\d+)", [record](const httplib::Request& q, httplib::Response& r) {
            record(q);
            // The digits in the path become the `code` of a JSON answer sent with HTTP status 200.
            // So /upload/40001 is a refusal by the service inside a successful request, while 404
            // is turned into a real HTTP error.
            const int code = std::stoi(q.matches[1]);
            if (code == 404) {
                r.status = 404;
                r.set_content("no such service", "text/plain");
                return;
            }
            r.set_content(R"({"code":)" + std::to_string(code) + R"(,"message":"m","data":"d"})", "application/json");
        });
        // The multipart parts in the order they arrive.
        http.Post("/order", [this](const httplib::Request&, httplib::Response& r, const httplib::ContentReader& read) {
            // The first function is called at the start of each part and the second for its
            // content; returning true keeps the reading going. Reading the stream is needed to see
            // the order, since `request.files` is a map sorted by part name.
            read([this](const httplib::MultipartFormData& part) {
                     std::lock_guard lock(mutex);
                     partOrder.push_back(part.name);
                     return true;
                 },
                 [](const char*, std::size_t) { return true; });
            r.set_content("{}", "application/json");
        });
        // The routes are all in place before the server starts to listen, so no handler is added
        // while its threads are running.
        web.start();
    }

    // The callback keeps a reference to `answer`, not a copy. The optional must therefore live
    // until the post has ended or been stopped.
    NetworkManager::HttpCallback into(std::optional<Answer>& answer) {
        return [&answer](const std::string& error, const std::string& text) { answer = Answer{error, text}; };
    }
    // Hands out a copy made under the lock, so the caller can look through it while handlers go on
    // recording.
    std::vector<Seen> requests() {
        std::lock_guard lock(mutex);
        return seen;
    }

    testing_support::TempDir data;
    engine::Engine engine;
    // Guards `seen` and `partOrder`, the two members that the handler threads write.
    std::mutex mutex;
    std::vector<Seen> seen;
    std::vector<std::string> partOrder;
    NetworkManager* manager = nullptr;
    // Last, so that it goes first: its handler threads, which write what is
    // above, are joined before any of it is destroyed.
    testing_support::LoopbackHttpServer web;
};

TEST_F(HttpPostTest, FormPostSendsTheFieldsInOrderUrlEncoded) {
    struct Case {
        const char* data;
        std::vector<std::pair<std::string, std::string>> fields;
        const char* body;
    };
    // Each case gives the input, the fields the server should parse and the exact body. In "a=1=2"
    // the text after the second equals sign is dropped, leaving a=1; in "b=2&a=" the empty value
    // is kept and still sent.
    const std::vector<Case> cases = {
        {"a=1&b=2", {{"a", "1"}, {"b", "2"}}, "a=1&b=2"},
        {"a=1=2", {{"a", "1"}}, "a=1"},
        {"b=2&a=", {{"b", "2"}, {"a", ""}}, "b=2&a="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        std::optional<Answer> answer;
        manager->Post(web.url("/ok"), c.data, into(answer));
        ASSERT_TRUE(runFramesUntil(engine, [&] { return answer.has_value(); }));
        EXPECT_EQ(answer->error, "");
        EXPECT_EQ(answer->text, "fine");
        // `seen` grows over the whole loop, so the last entry is the request of the current case.
        const Seen request = requests().back();
        EXPECT_EQ(request.contentType, "application/x-www-form-urlencoded");
        EXPECT_EQ(request.body, c.body);
        auto fields = c.fields;
        // The parser returns fields sorted by name, so the expected list is sorted as well: b=2,
        // a= is compared as a, b. The check on the body above is the one that proves the sending
        // order.
        std::sort(fields.begin(), fields.end());
        EXPECT_EQ(request.params, fields);
    }
}

TEST_F(HttpPostTest, FormPostEncodesUtf8Values) {
    std::optional<Answer> answer;
    manager->Post(web.url("/ok"), "name=Zoë 名&x=a+b", into(answer));
    ASSERT_TRUE(runFramesUntil(engine, [&] { return answer.has_value(); }));
    const Seen request = requests().back();
    // Each UTF-8 byte is escaped on its own, so ë becomes %C3%AB. The space is sent as %20, and
    // the plus sign must become %2B because a form parser reads a bare plus as a space.
    EXPECT_EQ(request.body, "name=Zo%C3%AB%20%E5%90%8D&x=a%2Bb");
    // (The server's parser hands fields back sorted by name.)
    const std::vector<std::pair<std::string, std::string>> fields = {{"name", "Zoë 名"}, {"x", "a+b"}};
    EXPECT_EQ(request.params, fields);
}

TEST_F(HttpPostTest, FormDataWithAPieceWithoutEqualsSendsNothing) {
    // One good field does not rescue the rest: "a=1&b" is refused as a whole, without sending a=1.
    // For "&", which splits into two empty pieces, there is still a single log line.
    for (const char* data : {"", "a=1&b", "&"}) {
        SCOPED_TRACE(data);
        base::ConsoleCapture console;
        std::optional<Answer> answer;
        manager->Post(web.url("/ok"), data, into(answer));
        // The routine is already finished when `Post` returns, before any frame has been stepped.
        EXPECT_TRUE(manager->coroutine.finished());
        EXPECT_EQ(console.count("has no \"=\""), 1u);
        // Stepping a few frames gives a request or callback that was wrongly started the time to
        // show itself.
        for (int i = 0; i < 5; ++i) engine.step(1.0 / 30);
        EXPECT_FALSE(answer);
    }
    EXPECT_TRUE(requests().empty());
}

TEST_F(HttpPostTest, JsonPostSetsTheContentTypeWithAndWithoutABody) {
    for (const char* json : {R"({"k":"v"})", ""}) {
        SCOPED_TRACE(json);
        std::optional<Answer> answer;
        // An empty string is a valid body here: the request goes out with zero bytes and the same
        // content type. That sets it apart from a null argument, which sends nothing.
        manager->PostJson(web.url("/ok"), std::string(json), into(answer));
        ASSERT_TRUE(runFramesUntil(engine, [&] { return answer.has_value(); }));
        EXPECT_EQ(answer->error, "");
        const Seen request = requests().back();
        EXPECT_EQ(request.contentType, "application/json;charset=utf-8");
        EXPECT_EQ(request.body, json);
    }
}

TEST_F(HttpPostTest, NullJsonSendsNothing) {
    std::optional<Answer> answer;
    base::ConsoleCapture console;
    // `nullopt` stands for a script's null. The call logs one line and returns, and the callback
    // is not told.
    manager->PostJson(web.url("/ok"), std::nullopt, into(answer));
    EXPECT_EQ(console.count("jsonParam is null"), 1u);
    for (int i = 0; i < 5; ++i) engine.step(1.0 / 30);
    EXPECT_FALSE(answer);
    EXPECT_TRUE(requests().empty());
}

TEST_F(HttpPostTest, ServerErrorGivesTheErrorTextAndTheBody) {
    base::ConsoleCapture console;
    std::optional<Answer> form;
    std::optional<Answer> json;
    manager->Post(web.url("/fail"), "a=1", into(form));
    manager->PostJson(web.url("/fail"), std::string("{}"), into(json));
    // Both posts are in flight at the same time, and each must reach its own callback.
    ASSERT_TRUE(runFramesUntil(engine, [&] { return form && json; }));
    for (const Answer& answer : {*form, *json}) {
        // For an HTTP failure the error is the status line, while the text is still the body the
        // server sent. A caller can therefore show the server's own words.
        EXPECT_EQ(answer.error, "HTTP/1.1 500 Internal Server Error");
        EXPECT_EQ(answer.text, "server says no");
    }
    // One log line for each of the two failed posts.
    EXPECT_EQ(console.count("HTTP/1.1 500 Internal Server Error"), 2u);
}

TEST_F(HttpPostTest, ATimeOutEndsThePostAsAFailure) {
    // The limit is set on the manager before the post starts. At 1 it runs out well before /slow
    // answers after 2.5 seconds.
    manager->timeout = 1;
    std::optional<Answer> answer;
    manager->PostJson(web.url("/slow"), std::string("{}"), into(answer));
    ASSERT_TRUE(runFramesUntil(engine, [&] { return answer.has_value(); }));
    EXPECT_NE(answer->error.find("timed out"), std::string::npos) << answer->error;
    // A post that timed out has no body to hand on, unlike the 500 answers, whose text reaches the
    // callback.
    EXPECT_EQ(answer->text, "");
}

TEST_F(HttpPostTest, StopConnectHttpStopsOnlyTheLastPost) {
    std::optional<Answer> json;
    std::optional<Answer> form;
    manager->PostJson(web.url("/ok"), std::string("{}"), into(json));
    manager->Post(web.url("/ok"), "a=1", into(form));
    // The handle is copied first because `StopConnectHttp` clears `manager->coroutine`. The copy
    // is what shows that the routine itself was ended and not merely forgotten.
    const engine::RoutineHandle post = manager->coroutine;
    manager->StopConnectHttp();
    EXPECT_TRUE(post.finished());
    EXPECT_FALSE(manager->coroutine.valid());
    // `coroutine` held the later form post, so the JSON post started before it keeps running and
    // is answered as usual.
    ASSERT_TRUE(runFramesUntil(engine, [&] { return json.has_value(); }));
    EXPECT_EQ(json->error, "");
    // A few more frames: the stopped post never calls back.
    for (int i = 0; i < 10; ++i) engine.step(1.0 / 30);
    EXPECT_FALSE(form);
    manager->StopConnectHttp();  // nothing left to stop
}

TEST_F(HttpPostTest, UploadSendsTheTwoPartsAStandardParserReads) {
    std::optional<Answer> answer;
    // The zero byte in the middle would cut the content short if it were handled as a C string
    // anywhere on the way.
    const base::Bytes jpeg = {0xFF, 0xD8, 0x00, 0x01, 0xFF, 0xD9};
    // The code 40001 is not the accepting one, so this upload leaves the files alone and
    // "none.jpg" need not exist.
    manager->startRoutine(manager->doPostHeadBit(web.url("/upload/40001"), jpeg, "77", "none.jpg", into(answer)));
    ASSERT_TRUE(runFramesUntil(engine, [&] { return answer.has_value(); }));
    const Seen request = requests().back();
    // The boundary text after the prefix is up to the sender, so just the start of the header is
    // compared.
    EXPECT_EQ(request.contentType.rfind("multipart/form-data; boundary=", 0), 0u) << request.contentType;
    ASSERT_EQ(request.files.size(), 2u);
    // The two parts are told apart by name, so these checks do not depend on the order in which
    // the parser lists them.
    const auto& avatar = request.files[0].name == "avatar" ? request.files[0] : request.files[1];
    const auto& player = request.files[0].name == "avatar" ? request.files[1] : request.files[0];
    EXPECT_EQ(avatar.name, "avatar");
    EXPECT_EQ(avatar.filename, "avatar.dat");
    EXPECT_EQ(avatar.content_type, "application/octet-stream");
    EXPECT_EQ(avatar.content, std::string(jpeg.begin(), jpeg.end()));
    EXPECT_EQ(player.name, "player_id");
    EXPECT_EQ(player.filename, "");
    EXPECT_EQ(player.content, "77");

    // The file part comes first on the wire.
    std::optional<Answer> ordered;
    manager->startRoutine(manager->doPostHeadBit(web.url("/order"), jpeg, "77", "none.jpg", into(ordered)));
    ASSERT_TRUE(runFramesUntil(engine, [&] { return ordered.has_value(); }));
    // The handler fills `partOrder` on a server thread, so reading it takes the same mutex.
    std::lock_guard lock(mutex);
    EXPECT_EQ(partOrder, (std::vector<std::string>{"avatar", "player_id"}));
}

TEST_F(HttpPostTest, UploadAnswersAndTheFileMove) {
    struct Case {
        int answer;
        const char* error;
        bool moved;
    };
    // Only 20000 moves the picture. 40001 arrives with HTTP status 200, so the error is empty
    // although nothing moves; the caller has to read the code in the text. A real HTTP failure
    // gives the fixed error "httpError".
    for (const Case c : {Case{20000, "", true}, Case{40001, "", false}, Case{404, "httpError", false}}) {
        SCOPED_TRACE(c.answer);
        data.write("pick.jpg", "new picture");
        // The target is Head/, the user id and ".jpg". An older picture is put there first, so the
        // accepted case must replace an existing file and the refused ones must leave it as it
        // was.
        data.write("Head/42.jpg", "old picture");
        std::optional<Answer> answer;
        manager->startRoutine(manager->doPostHeadBit(web.url("/upload/" + std::to_string(c.answer)), {1, 2, 3}, "42",
                                                     "pick.jpg", into(answer)));
        ASSERT_TRUE(runFramesUntil(engine, [&] { return answer.has_value(); }));
        EXPECT_EQ(answer->error, c.error);
        EXPECT_EQ(answer->text.empty(), false);
        EXPECT_EQ(testing_support::TempDir::read(data.path() / "Head/42.jpg"), c.moved ? "new picture" : "old picture");
        EXPECT_EQ(fs::exists(data.path() / "pick.jpg"), !c.moved);
        // Removes the source that a refused case leaves behind; after a move there is nothing to
        // remove, and `remove` accepts that.
        fs::remove(data.path() / "pick.jpg");
    }
}

TEST_F(HttpPostTest, AcceptedUploadWithoutTheSourceFileMovesNothing) {
    std::optional<Answer> answer;
    manager->startRoutine(manager->doPostHeadBit(web.url("/upload/20000"), {1}, "42", "gone.jpg", into(answer)));
    ASSERT_TRUE(runFramesUntil(engine, [&] { return answer.has_value(); }));
    EXPECT_EQ(answer->error, "");
    // Not even the target directory is created when there is no source file, and the callback
    // still reports success.
    EXPECT_FALSE(fs::exists(data.path() / "Head"));
}

TEST_F(HttpPostTest, AUserIdThatIsNoFileNameIsRefusedBeforeAnyRequest) {
    data.write("pick.jpg", "new picture");
    // The length 3 is needed for the last id: built from the literal alone, the string would end
    // at the null byte and be the harmless "a".
    for (const std::string& userId : std::vector<std::string>{"", "../x", "a/b", "a\\b", "..", std::string("a\0b", 3)}) {
        SCOPED_TRACE(userId);
        std::optional<Answer> answer;
        // The routine is not started here, so the exception must come from the call itself. A
        // check placed inside the routine would run later, and this call would return normally.
        EXPECT_THROW(manager->doPostHeadBit(web.url("/upload/20000"), {1}, userId, "pick.jpg", into(answer)),
                     std::invalid_argument);
        EXPECT_FALSE(answer);
    }
    EXPECT_TRUE(requests().empty());
    EXPECT_TRUE(fs::exists(data.path() / "pick.jpg"));
}

// The accepted upload renames `fileName`: one outside the data directory
// must be refused before the post, or the server's answer moves it.
TEST_F(HttpPostTest, AFileNameOutsideTheDataDirectoryIsRefusedBeforeAnyRequest) {
    testing_support::TempDir outside;
    // The data directory lies two levels below `outside`, so "../../victim.txt" points exactly at
    // the file written there. In "Head/../../../victim.txt" the first step up cancels Head, and
    // the other two lead to the same file.
    const fs::path documents = outside.path() / "docs" / "game";
    fs::create_directories(documents);
    engine.settings().persistentDataDirectory = documents.string();
    outside.write("victim.txt", "not yours");
    for (const std::string& fileName : std::vector<std::string>{"../../victim.txt", "Head/../../../victim.txt",
                                                                "..\\..\\victim.txt", "", std::string("a\0b", 3)}) {
        SCOPED_TRACE(fileName);
        std::optional<Answer> answer;
        try {
            manager->doPostHeadBit(web.url("/upload/20000"), {1}, "u1", fileName, into(answer));
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& error) {
            // The user id "u1" is acceptable, and the message must name `fileName`, so a refusal
            // for some other reason does not pass.
            EXPECT_NE(std::string(error.what()).find("fileName"), std::string::npos) << error.what();
        }
        EXPECT_FALSE(answer);
    }
    EXPECT_TRUE(requests().empty());
    EXPECT_EQ(testing_support::TempDir::read(outside.path() / "victim.txt"), "not yours");
    // The refusal comes before any change on disk: the victim keeps its text and no Head directory
    // appears.
    EXPECT_FALSE(fs::exists(documents / "Head"));
}

}  // namespace
}  // namespace KSFramework
