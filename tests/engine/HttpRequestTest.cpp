// HttpRequestTest — the engine's HTTP client against a real server on
// loopback: each kind of request, the results after completion, time-outs,
// the response bound, and which URLs each kind may read.
#include "platform/engine/HttpRequest.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "base/BuildSettings.h"
#include "base/Console.h"
#include "platform/engine/Engine.h"
#include "support/FrameWait.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempDir.h"

namespace engine {
namespace {

using testing_support::runFramesUntil;

// Routines are started on a component, so the tests need one to send requests from; it adds no
// behaviour of its own.
class Host : public Component {};

// Pairs an engine with a real HTTP server inside the test process. Routes are registered before
// start(), and their handlers run on the server's threads while the test steps frames, so they
// touch no fixture state. The engine is declared first and thus destroyed last, after the server;
// it owns the object behind host, which is why host is a plain pointer.
class HttpRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = engine.createObject("Host")->addComponent<Host>();
        auto& http = web.server();
        http.Get("/text", [](const httplib::Request&, httplib::Response& r) { r.set_content("hello", "text/plain"); });
        http.Get("/big", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(std::string(4096, 'x'), "text/plain");
        });
        // The same body without a Content-Length, in pieces.
        http.Get("/chunked", [](const httplib::Request&, httplib::Response& r) {
            // The provider is called again and again with the number of bytes sent so far. Offsets
            // 0, 1024, 2048 and 3072 each send a piece, and at 4096 done() ends the body, so its
            // size equals that of /big.
            r.set_chunked_content_provider("text/plain", [](std::size_t offset, httplib::DataSink& sink) {
                if (offset == 4096) {
                    sink.done();
                    return true;
                }
                const std::string piece(1024, 'x');
                return sink.write(piece.data(), piece.size());
            });
        });
        http.Get("/picture", [](const httplib::Request&, httplib::Response& r) {
            // Width and height differ so that a mix-up of the two would show in the texture test.
            const base::Bytes jpeg = Texture2D("p", 3, 5).encodeToJpeg(80);
            r.set_content(std::string(jpeg.begin(), jpeg.end()), "image/jpeg");
        });
        http.Get("/teapot", [](const httplib::Request&, httplib::Response& r) {
            r.status = 418;
            r.set_content("short and stout", "text/plain");
        });
        http.Get("/slow", [](const httplib::Request&, httplib::Response& r) {
            // The delay must stay well above both the time-out set in the failure test and the
            // 1000 ms wait in the abandoned-transfer test. A shorter one would let the reply
            // arrive first and make those tests meaningless.
            std::this_thread::sleep_for(std::chrono::milliseconds(2500));
            r.set_content("late", "text/plain");
        });
        http.Post("/echo", [](const httplib::Request& q, httplib::Response& r) {
            // Joins the token, content type and body with bars, so one string comparison covers
            // all three.
            r.set_content(q.get_header_value("X-Token") + "|" + q.get_header_value("Content-Type") + "|" + q.body,
                          "text/plain");
        });
        web.start();
    }

    // Sends the request from a routine of the host and runs frames until it is done.
    void send(const std::shared_ptr<HttpRequest>& request) {
        host->startRoutine(HttpRequest::send(request));
        // A failed ASSERT leaves just this helper; the calling test goes on with its own checks.
        ASSERT_TRUE(runFramesUntil(engine, [&] { return request->isDone(); }));
    }

    Engine engine;
    testing_support::LoopbackHttpServer web;
    Host* host = nullptr;
};

TEST_F(HttpRequestTest, GetFillsTheTextBufferOverSeveralFrames) {
    const auto request = HttpRequest::get(web.url("/text"));
    const std::uint64_t before = engine.frameCount();
    send(request);
    EXPECT_GT(engine.frameCount(), before);  // the frame that started it did not wait for it
    EXPECT_FALSE(request->isNetworkError());
    EXPECT_FALSE(request->isHttpError());
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->text(), "hello");
}

// A response with an error status counts as an HTTP error and not as a network error: error()
// gives the status line, and the body stays readable.
TEST_F(HttpRequestTest, AnErrorStatusKeepsItsBody) {
    const auto request = HttpRequest::get(web.url("/teapot"));
    send(request);
    EXPECT_FALSE(request->isNetworkError());
    EXPECT_TRUE(request->isHttpError());
    EXPECT_EQ(request->responseCode(), 418);
    EXPECT_EQ(request->error(), "HTTP/1.1 418 I'm a teapot");
    EXPECT_EQ(request->text(), "short and stout");
}

TEST_F(HttpRequestTest, RawPostCarriesItsHeadersAndBody) {
    const auto request =
        HttpRequest::postRaw(web.url("/echo"), {'{', '}'}, {{"X-Token", "t1"}, {"Content-Type", "application/json"}});
    send(request);
    EXPECT_EQ(request->text(), "t1|application/json|{}");
    // A line break in a header value would end that header and begin another, so the request is
    // refused when it is built, before anything is sent.
    EXPECT_THROW(HttpRequest::postRaw(web.url("/echo"), {}, {{"X", "a\r\nInjected: 1"}}), std::invalid_argument);
    // A request is sent once: a second send ends its routine with the error.
    base::ConsoleCapture console;
    host->startRoutine(HttpRequest::send(request));
    // No frame is stepped between starting the routine and this check, so the routine must reach
    // the error within startRoutine itself. The capture has to exist before that call.
    EXPECT_EQ(console.count("an HTTP request is sent only once"), 1u);
}

TEST_F(HttpRequestTest, TextureGetsDecodeFromHttpAndFromFiles) {
    const auto remote = HttpRequest::getTexture(web.url("/picture"));
    send(remote);
    ASSERT_TRUE(remote->texture());
    EXPECT_EQ(remote->texture()->width(), 3);
    EXPECT_EQ(remote->texture()->height(), 5);

    testing_support::TempDir dir;
    const base::Bytes png = Texture2D("p", 2, 2).encodeToJpeg(80);
    const auto file = dir.write("a.jpg", std::string(png.begin(), png.end()));
    const auto local = HttpRequest::getTexture("file://" + file.string());
    send(local);
    ASSERT_TRUE(local->texture());
    EXPECT_EQ(local->texture()->width(), 2);

    // Reading this file succeeds and decoding it fails. That is no network error: the bytes stay
    // available as text and just the texture is absent. The missing file below is the opposite
    // case, where the read itself fails.
    const auto notPicture = HttpRequest::getTexture("file://" + dir.write("b.jpg", "text").string());
    send(notPicture);
    EXPECT_FALSE(notPicture->isNetworkError());
    EXPECT_EQ(notPicture->text(), "text");
    EXPECT_FALSE(notPicture->texture());

    const auto missing = HttpRequest::getTexture("file://" + (dir.path() / "none.jpg").string());
    send(missing);
    EXPECT_TRUE(missing->isNetworkError());
    EXPECT_TRUE(missing->body().empty());
}

TEST_F(HttpRequestTest, OnlyTextureGetsReadLocalFiles) {
    testing_support::TempDir dir;
    // The file exists, so the failure comes from the kind of request and not from a bad path.
    const auto request = HttpRequest::get("file://" + dir.write("secret.txt", "s").string());
    send(request);
    EXPECT_TRUE(request->isNetworkError());
    EXPECT_TRUE(request->body().empty());
}

TEST_F(HttpRequestTest, FailuresWithoutAResponseAreNetworkErrors) {
    // A port that was just free: nothing listens there.
    int closedPort = 0;
    {
        testing_support::LoopbackHttpServer gone;
        gone.start();
        // The port is read while the server still holds it; the end of the block then closes the
        // server.
        closedPort = gone.port();
    }
    const auto refused = HttpRequest::get("http://127.0.0.1:" + std::to_string(closedPort) + "/");
    send(refused);
    EXPECT_TRUE(refused->isNetworkError());
    EXPECT_FALSE(refused->error().empty());

    const auto slow = HttpRequest::get(web.url("/slow"));
    slow->setTimeout(1);
    send(slow);
    EXPECT_TRUE(slow->isNetworkError());
    EXPECT_NE(slow->error().find("timed out"), std::string::npos) << slow->error();
}

// The body has 4096 bytes. A limit of 1000 refuses it and leaves no partial body, while a limit of
// exactly 4096 lets it through, so the bound is inclusive. Both routes must give the same message.
// The setting changes between two requests of one engine, so it cannot be fixed once at engine
// start.
TEST_F(HttpRequestTest, ABodyOverTheLimitEndsAsANetworkError) {
    // With a Content-Length the limit applies before any byte arrives;
    // without one, as the pieces come in.
    for (const char* path : {"/big", "/chunked"}) {
        SCOPED_TRACE(path);
        engine.settings().httpMaxResponseBytes = 1000;
        const auto big = HttpRequest::get(web.url(path));
        send(big);
        EXPECT_TRUE(big->isNetworkError());
        EXPECT_EQ(big->error(), "response body larger than the limit of 1000 bytes");
        EXPECT_TRUE(big->body().empty());

        engine.settings().httpMaxResponseBytes = 4096;
        const auto fits = HttpRequest::get(web.url(path));
        send(fits);
        EXPECT_FALSE(fits->isNetworkError());
        EXPECT_EQ(fits->text(), std::string(4096, 'x'));
    }
}

// The process's peak resident memory, in KiB, after resetting it to now.
std::size_t peakKibFromNow(bool reset) {
    // On Linux, writing 5 here sets the peak (VmHWM) back to the current resident size. The
    // temporary stream closes at the end of the statement, so the reset is done before status is
    // read.
    if (reset) std::ofstream("/proc/self/clear_refs") << "5";
    std::ifstream status("/proc/self/status");
    // The line looks like "VmHWM:    1234 kB". substr(6) drops the label, and stoul skips the
    // blanks and stops at the unit. If no such line is found, the result is 0.
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:")) return std::stoul(line.substr(6));
    return 0;
}

TEST_F(HttpRequestTest, EndlessBodiesTogetherStayWithinTheWorldsBound) {
    // 16 << 20 is 16777216, the number expected in the error text below; change both together.
    constexpr std::size_t kInFlight = 16u << 20;
    KSFramework::BuildSettings::Set("MaxHttpBodyBytesInFlight", std::to_string(kInFlight));
    testing_support::LoopbackHttpServer endless;
    endless.server().Get("/endless", [](const httplib::Request&, httplib::Response& r) {
        // This provider does not call done(), so a body ends when the client gives up and the
        // write fails. A request can therefore finish only by failing.
        r.set_chunked_content_provider("application/octet-stream", [](std::size_t, httplib::DataSink& sink) {
            const std::string chunk(64 << 10, 'x');
            return sink.write(chunk.data(), chunk.size());
        });
    });
    endless.start();
    // Resets the peak and takes the baseline. The later call passes false, because another reset
    // would wipe out the peak reached during the transfers.
    const std::size_t before = peakKibFromNow(true);
    // Holding the requests here keeps the eight transfers alive together; a request that is
    // dropped has its transfer abandoned.
    std::vector<std::shared_ptr<HttpRequest>> requests;
    for (int i = 0; i < 8; ++i) {
        requests.push_back(HttpRequest::get(endless.url("/endless")));
        host->startRoutine(HttpRequest::send(requests.back()));
    }
    ASSERT_TRUE(runFramesUntil(engine, [&] {
        return std::all_of(requests.begin(), requests.end(), [](const auto& r) { return r->isDone(); });
    }, std::chrono::seconds(60)));
    for (const auto& request : requests) {
        EXPECT_TRUE(request->isNetworkError());
        EXPECT_TRUE(request->body().empty());
        // The message must name the shared setting, which tells this failure apart from one caused
        // by the limit on a single response.
        EXPECT_NE(request->error().find("limit of 16777216 bytes (build setting \"MaxHttpBodyBytesInFlight\")"),
                  std::string::npos)
            << request->error();
    }
    // Eight 64 MiB bodies would take over 512 MiB; the bound keeps it near
    // 16.  The address sanitizer's quarantine keeps freed bodies resident.
#if !defined(__SANITIZE_ADDRESS__)
    const std::size_t grown = (peakKibFromNow(false) - before) >> 10;
    EXPECT_LT(grown, 160u) << "MiB";
#else
    (void)before;
#endif
    // The failed bodies gave their part back: one more fits again.
    const auto after = HttpRequest::get(web.url("/big"));
    send(after);
    EXPECT_EQ(after->body().size(), 4096u);
}

// The routine is started directly because the send helper polls the request, which this test gives
// up. With the test's reference gone, the routine has to end by itself. /slow answers after 2.5 s,
// so finishing within 1000 ms shows that the routine did not wait for the reply.
TEST_F(HttpRequestTest, DroppingTheRequestAbandonsItsTransfer) {
    auto request = HttpRequest::get(web.url("/slow"));
    const RoutineHandle routine = host->startRoutine(HttpRequest::send(request));
    request.reset();
    ASSERT_TRUE(runFramesUntil(engine, [&] { return routine.finished(); }, std::chrono::milliseconds(1000)));
}

}  // namespace
}  // namespace engine
