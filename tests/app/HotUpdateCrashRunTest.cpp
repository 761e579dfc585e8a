// HotUpdateCrashRunTest — the program is killed (SIGKILL) at random moments
// while the hot-update script of tests/fixtures/hotupdategame writes a
// 20 MiB update into the document directory, and boots again after each
// kill.  Every boot runs the old version or the new one whole, scripts and
// assets alike, and the document directory then holds nothing but complete
// files of the new version.
//
// The update server is the test's, on loopback: "/check" answers the paths
// of version 2's files to a client of another version, "/file" the bytes of
// one.  The boot after a kill finds the update withdrawn ("/check" answers
// nothing), so it runs whatever copy the kill left and writes nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/LoopbackHttpServer.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kTrials = 30;
constexpr int kBigBundles = 8;
constexpr std::size_t kUpdateBytes = 20u << 20;

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file under `root` by its path relative to it.
std::map<std::string, std::string> filesUnder(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) files[entry.path().lexically_relative(root).generic_string()] = readFile(entry);
    return files;
}

// `size` bytes that do not compress, quickly.
std::string noise(std::size_t size, std::uint64_t seed) {
    std::mt19937_64 generator(seed);
    std::string bytes(size, '\0');
    for (std::size_t at = 0; at + 8 <= size; at += 8) {
        const std::uint64_t value = generator();
        std::memcpy(bytes.data() + at, &value, 8);
    }
    return bytes;
}

void pack(const fs::path& source, const fs::path& out) {
    const auto packed = testing_support::runProgram(KS_KSHOST, {"pack", source.string(), out.string()}, 60);
    ASSERT_EQ(packed.status, 0) << packed.out;
}

class HotUpdateCrashRun : public ::testing::Test {
protected:
    void SetUp() override {
        server_.server().Post("/check", [this](const httplib::Request& request, httplib::Response& response) {
            response.set_content(offering_ && request.get_param_value("version") != "2.0.0" ? fileList_ : "",
                                 "text/plain");
        });
        server_.server().Post("/file", [this](const httplib::Request& request, httplib::Response& response) {
            const auto file = version2_.find(request.get_param_value("path"));
            if (file == version2_.end()) response.status = 404;
            else response.set_content(file->second, "application/octet-stream");
        });
        server_.start();

        // Version 1, in-app; version 2 from the same tree with other scripts,
        // other notes and 20 MiB more in bundles of its own.
        const fs::path source = game_.path() / "Product";
        fs::copy(fs::path(KS_FIXTURES) / "hotupdategame/Product", source, fs::copy_options::recursive);
        game_.write("Product/config.json", "{ \"Develop\": { \"Hotupdate\": \"" + server_.url("") + "\" } }");
        ASSERT_NO_FATAL_FAILURE(pack(source, game_.path() / "app"));

        fs::copy(source, update_.path() / "Product", fs::copy_options::recursive);
        update_.write("Product/version.txt", "2.0.0");
        update_.write("Product/Lua/Version.lua", "return \"v2\"\n");
        update_.write("Product/data/notes.txt", "notes of v2\n");
        for (int part = 1; part <= kBigBundles; ++part)
            update_.write("Product/big/part" + std::to_string(part) + "/blob.bytes", noise(kUpdateBytes / kBigBundles, part));
        ASSERT_NO_FATAL_FAILURE(pack(update_.path() / "Product", update_.path() / "app"));
        version2_ = filesUnder(update_.path() / "app");
        for (const auto& [path, bytes] : version2_) fileList_ += path + "\n";
    }

    // The game ends its run itself once it is up to date; the downloads
    // take real time, however fast the frames run.
    std::vector<std::string> runArguments(const testing_support::TempDir& documents) const {
        return {"run", game_.path().string(), "--data", documents.path().string(), "--fast"};
    }

    // Reads `program` up to the next line that holds `text`, within ten
    // seconds; false when none comes.  What it read is kept in `transcript_`.
    bool awaitLine(testing_support::RunningProgram& program, const std::string& text) {
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < deadline) {
            const std::string line = program.ReadLine(std::chrono::milliseconds(100));
            if (!line.empty()) transcript_ += line + "\n";
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

    // What the document directory holds that is no complete file of version 2.
    std::vector<std::string> foreignFiles(const testing_support::TempDir& documents) const {
        std::vector<std::string> foreign;
        for (const auto& [path, bytes] : filesUnder(documents.path())) {
            const auto expected = version2_.find(path);
            if (expected == version2_.end()) foreign.push_back(path + " (no file of version 2)");
            else if (bytes != expected->second) foreign.push_back(path + " (" + std::to_string(bytes.size()) + " of " +
                                                                  std::to_string(expected->second.size()) + " bytes)");
        }
        return foreign;
    }

    // A boot with the update withdrawn: it runs the version the document
    // directory holds whole (version 2 once its version file is there) and
    // leaves only files of version 2.
    void expectCleanBoot(const testing_support::TempDir& documents) {
        const bool updated = fs::exists(documents.path() / "version.txt");
        const std::string mine = updated ? "game v2: version 2.0.0, notes of v2" : "game v1: version 1.0.0, notes of v1";
        const std::string other = updated ? "game v1" : "game v2";
        offering_ = false;
        const auto boot = testing_support::runProgram(KS_KSHOST, runArguments(documents), 30);
        offering_ = true;
        EXPECT_EQ(boot.status, 0) << boot.out;
        EXPECT_NE(boot.out.find(mine), std::string::npos) << boot.out;
        EXPECT_EQ(boot.out.find(other), std::string::npos) << boot.out;
        EXPECT_NE(boot.out.find("up to date"), std::string::npos) << boot.out;
        EXPECT_EQ(boot.out.find("[error]"), std::string::npos) << boot.out;
        EXPECT_EQ(foreignFiles(documents), std::vector<std::string>());
    }

    testing_support::LoopbackHttpServer server_;
    std::atomic<bool> offering_{true};
    testing_support::TempDir game_, update_;
    std::map<std::string, std::string> version2_;
    std::string fileList_;
    std::string transcript_;
};

TEST_F(HotUpdateCrashRun, EveryBootAfterAKillRunsOneVersionWholeAndFindsNoHalfWrittenFile) {
    // An update that runs to its end: how long the writing takes, and what
    // it leaves.
    testing_support::TempDir whole;
    Clock::duration writing{};
    {
        testing_support::RunningProgram program(KS_KSHOST, runArguments(whole));
        ASSERT_TRUE(awaitLine(program, "update: downloading " + std::to_string(version2_.size()) + " files"))
            << transcript_;
        const auto start = Clock::now();
        ASSERT_TRUE(awaitLine(program, "update: finished")) << transcript_;
        writing = Clock::now() - start;
        ASSERT_TRUE(awaitLine(program, "game v2: version 2.0.0, notes of v2")) << transcript_;
        ASSERT_TRUE(awaitLine(program, "up to date")) << transcript_;
        EXPECT_EQ(program.Wait(std::chrono::seconds(10)), 0);
    }
    EXPECT_EQ(filesUnder(whole.path()).size(), version2_.size());
    expectCleanBoot(whole);

    const char* given = std::getenv("KS_HOTUPDATE_CRASH_SEED");
    const unsigned seed = given ? static_cast<unsigned>(std::strtoul(given, nullptr, 10)) : std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed) + " (KS_HOTUPDATE_CRASH_SEED repeats it)");
    std::mt19937 random(seed);
    // A little past the writing too: the hand-over to version 2 can be cut.
    std::uniform_int_distribution<std::int64_t> moment(
        0, std::chrono::duration_cast<std::chrono::microseconds>(writing).count() * 11 / 10);

    int halfway = 0;
    for (int trial = 1; trial <= kTrials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        testing_support::TempDir documents;
        {
            testing_support::RunningProgram program(KS_KSHOST, runArguments(documents));
            transcript_.clear();
            ASSERT_TRUE(awaitLine(program, "update: downloading")) << transcript_;
            std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
            program.Kill();
        }
        if (!fs::exists(documents.path() / "version.txt") && fs::exists(documents.path() / "Bundles/Android")) ++halfway;
        expectCleanBoot(documents);
        if (HasFatalFailure()) return;
    }
    // The kills must have hit the writing, not only before or after it.
    RecordProperty("partial_updates", halfway);
    EXPECT_GT(halfway, 0) << "no kill left a partial update";
}

}  // namespace
