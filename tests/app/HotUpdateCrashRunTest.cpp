// HotUpdateCrashRunTest — the sample game's hot-update script, in a small
// game (tests/fixtures/hotupdategame) that reports which copy of itself it
// runs, takes three updates in turn, 1 → 2, 2 → 3 and 3 → 4, of 20 MiB
// each, and the program is killed (SIGKILL) part way through writing each.
// The boot after a kill runs one version whole: its report and every file
// of that version the client reads agree.  The run after it finishes the
// update.  An update whose download fails part way hands over to the
// in-app files too, and the next run finishes it.
//
// The update server is the test's, on loopback: it serves the file list
// the pack wrote ("md5 size path" per line) and the files of the release it
// offers, or no list while the update is withdrawn: the boot after a kill
// then runs whatever copy the kill left and writes nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/LoopbackHttpServer.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using testing_support::TempDir;
using Files = std::map<std::string, std::string>;

constexpr int kChains = 5;
constexpr int kLastVersion = 4;
constexpr int kBigBundles = 8;
constexpr std::size_t kUpdateBytes = 20u << 20;
constexpr int kWithdrawn = 0;

// Every file under `root` by its path relative to it.
Files filesUnder(const fs::path& root) {
    Files files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) files[entry.path().lexically_relative(root).generic_string()] = TempDir::read(entry);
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
        server_.server().Get("/files.txt", [this](const httplib::Request&, httplib::Response& response) {
            const int offered = offered_;
            if (offered == kWithdrawn) response.status = 404;
            else response.set_content(lists_.at(offered), "text/plain");
        });
        server_.server().Get(R"(/(.+))", [this](const httplib::Request& request, httplib::Response& response) {
            const int offered = offered_;
            const Files* release = offered == kWithdrawn ? nullptr : &releases_.at(offered);
            const auto file = release ? release->find(request.matches[1]) : Files::const_iterator();
            if (!release || file == release->end()) response.status = 404;
            else if (file->first == damaged_) response.set_content(file->second.substr(1), "application/octet-stream");
            else response.set_content(file->second, "application/octet-stream");
        });
        server_.start();

        // Version 1, in-app, with the sample's hot-update script; each later
        // version from the same tree with other scripts, other notes and
        // 20 MiB of bundles of its own under the same names.
        const fs::path source = game_.path() / "Product";
        fs::copy(fs::path(KS_FIXTURES) / "hotupdategame/Product", source, fs::copy_options::recursive);
        fs::create_directories(source / "Lua/hotupdate");
        fs::copy_file(fs::path(KS_SAMPLE_SOURCE) / "Lua/hotupdate/hotupdate.lua", source / "Lua/hotupdate/hotupdate.lua");
        game_.write("Product/config.json", "{ \"Develop\": { \"Hotupdate\": \"" + server_.url("") + "\" } }");
        ASSERT_NO_FATAL_FAILURE(pack(source, game_.path() / "app"));
        releases_[1] = filesUnder(game_.path() / "app");

        for (int version = 2; version <= kLastVersion; ++version) {
            const std::string v = std::to_string(version);
            const fs::path tree = updates_.path() / ("v" + v);
            fs::create_directories(tree);
            fs::copy(source, tree / "Product", fs::copy_options::recursive);
            const auto put = [&](const std::string& path, const std::string& bytes) {
                updates_.write("v" + v + "/Product/" + path, bytes);
            };
            put("version.txt", v + ".0.0");
            put("Lua/Version.lua", "return \"v" + v + "\"\n");
            put("data/notes.txt", "notes of v" + v + "\n");
            for (int part = 1; part <= kBigBundles; ++part)
                put("big/part" + std::to_string(part) + "/blob.bytes",
                    noise(kUpdateBytes / kBigBundles, version * 100 + part));
            ASSERT_NO_FATAL_FAILURE(pack(tree / "Product", tree / "app"));
            releases_[version] = filesUnder(tree / "app");
            // Served as the list, never downloaded.
            lists_[version] = releases_[version].extract("files.txt").mapped();
        }
    }

    // The game ends its run itself once it has entered the game; the
    // downloads take real time, however fast the frames run.
    std::vector<std::string> runArguments(const TempDir& documents) const {
        return {"run", game_.path().string(), "--data", documents.path().string(), "--fast"};
    }

    testing_support::ProgramResult run(const TempDir& documents, int offered) {
        offered_ = offered;
        return testing_support::runProgram(KS_KSHOST, runArguments(documents), 30);
    }

    // Reads `program` up to the next line that holds `text`, within ten
    // seconds, and returns it; "" when none comes.  What it read is kept in
    // `transcript_`.
    std::string awaitLine(testing_support::RunningProgram& program, const std::string& text) {
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < deadline) {
            const std::string line = program.ReadLine(std::chrono::milliseconds(100));
            if (!line.empty()) transcript_ += line + "\n";
            if (line.find(text) != std::string::npos) return line;
        }
        return "";
    }

    // Starts the update to version `target` and kills the program at a
    // random moment after one of its files but the last was written: into
    // the next file's download or write, or just after it.
    void killPartWay(const TempDir& documents, int target, std::mt19937& random) {
        offered_ = target;
        testing_support::RunningProgram program(KS_KSHOST, runArguments(documents));
        transcript_.clear();
        const std::string planned = awaitLine(program, " files to download");
        std::smatch count;
        ASSERT_TRUE(std::regex_search(planned, count, std::regex("HotUpdate: (\\d+) files to download"))) << transcript_;
        const int files = std::stoi(count[1]);
        ASSERT_GE(files, 3) << transcript_;
        const auto start = Clock::now();
        const int written = std::uniform_int_distribution<int>(1, files - 1)(random);
        ASSERT_NE(awaitLine(program, "HotUpdate: " + std::to_string(written) + "/" + std::to_string(files) + " "), "")
            << transcript_;
        const Clock::rep perFile = (Clock::now() - start).count() / written;
        std::this_thread::sleep_for(Clock::duration(std::uniform_int_distribution<Clock::rep>(0, perFile)(random)));
        program.Kill();
    }

    // The version whose report ("game vS: version V.0.0, notes of vN") a run
    // printed, 0 when none; the test fails unless scripts, version file and
    // asset name the same version and every file of it that the client
    // reads (the document copy where there is one, for a downloaded
    // version) is that version's.
    int expectOneWholeVersion(const std::string& out, const TempDir& documents) const {
        std::smatch report;
        if (!std::regex_search(out, report, std::regex("game v(\\d+): version (\\d+)\\.0\\.0, notes of v(\\d+)"))) {
            ADD_FAILURE() << "the game reported no version:\n" << out;
            return 0;
        }
        const int version = std::stoi(report[2]);
        EXPECT_EQ(report[1], report[2]) << "scripts and version file disagree: " << report[0];
        EXPECT_EQ(report[3], report[2]) << "an asset and the version file disagree: " << report[0];
        const auto release = releases_.find(version);
        if (release == releases_.end()) {
            ADD_FAILURE() << "no such version: " << report[0];
            return 0;
        }
        std::vector<std::string> foreign;
        for (const auto& [path, bytes] : release->second) {
            const fs::path downloaded = documents.path() / path;
            const bool fromDocuments = version != 1 && fs::exists(downloaded);
            const std::string read = TempDir::read(fromDocuments ? downloaded : game_.path() / "app" / path);
            if (read != bytes) foreign.push_back(path + (fromDocuments ? " (document copy)" : " (in-app copy)"));
        }
        EXPECT_EQ(foreign, std::vector<std::string>()) << "files of version " << version << " the client reads";
        return version;
    }

    // What the document directory holds that is no complete file of any
    // version: half-written files, temporary files.
    std::vector<std::string> strayFiles(const TempDir& documents) const {
        std::vector<std::string> stray;
        for (const auto& [path, bytes] : filesUnder(documents.path())) {
            bool whole = false;
            for (const auto& [version, release] : releases_) {
                const auto file = release.find(path);
                whole = whole || (file != release.end() && file->second == bytes);
            }
            if (!whole) stray.push_back(path);
        }
        return stray;
    }

    // A run that ends cleanly in the game's report of `version`, run whole.
    void expectRunOf(const testing_support::ProgramResult& result, const TempDir& documents, int version) {
        EXPECT_EQ(result.status, 0) << result.out;
        EXPECT_EQ(result.out.find("[error]"), std::string::npos) << result.out;
        EXPECT_EQ(expectOneWholeVersion(result.out, documents), version) << result.out;
    }

    testing_support::LoopbackHttpServer server_;
    std::atomic<int> offered_{kWithdrawn};
    std::string damaged_;  // served one byte short; set only while no request runs
    TempDir game_, updates_;
    std::map<int, Files> releases_;
    std::map<int, std::string> lists_;
    std::string transcript_;
};

TEST_F(HotUpdateCrashRun, EveryBootAfterAKilledUpdateRunsOneVersionWholeAndTheNextRunFinishesIt) {
    const char* given = std::getenv("KS_HOTUPDATE_CRASH_SEED");
    const unsigned seed = given ? static_cast<unsigned>(std::strtoul(given, nullptr, 10)) : std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed) + " (KS_HOTUPDATE_CRASH_SEED repeats it)");
    std::mt19937 random(seed);

    int partial = 0;
    for (int chain = 1; chain <= kChains; ++chain) {
        TempDir documents;
        for (int target = 2; target <= kLastVersion; ++target) {
            SCOPED_TRACE("chain " + std::to_string(chain) + ", update " + std::to_string(target - 1) + " -> " +
                         std::to_string(target));
            killPartWay(documents, target, random);
            if (HasFatalFailure()) return;
            const fs::path versionFile = documents.path() / "version.txt";
            if (!fs::exists(versionFile) || TempDir::read(versionFile) != releases_[target].at("version.txt")) ++partial;

            const auto boot = run(documents, kWithdrawn);
            EXPECT_EQ(boot.status, 0) << boot.out;
            EXPECT_EQ(boot.out.find("[error]"), std::string::npos) << boot.out;
            const int booted = expectOneWholeVersion(boot.out, documents);
            EXPECT_TRUE(booted >= 1 && booted <= target) << "booted version " << booted;
            EXPECT_EQ(strayFiles(documents), std::vector<std::string>());

            expectRunOf(run(documents, target), documents, target);
            // Each update starts from the whole version before it.
            if (HasFailure()) return;
        }
    }
    // The kills must have hit the writing, not only its end.
    RecordProperty("partial_updates", partial);
    EXPECT_GT(partial, 0) << "no kill left a partial update";
}

TEST_F(HotUpdateCrashRun, AnUpdateThatFailsPartWayHandsOverToTheInAppFilesAndTheNextRunFinishesIt) {
    TempDir documents;
    expectRunOf(run(documents, 2), documents, 2);
    ASSERT_FALSE(HasFailure());

    // The last file version 3 changes before its version file: every other
    // one is written by then.
    for (const auto& [path, bytes] : releases_[3]) {
        const auto before = releases_[2].find(path);
        if (path != "version.txt" && (before == releases_[2].end() || before->second != bytes)) damaged_ = path;
    }
    const auto failed = run(documents, 3);
    expectRunOf(failed, documents, 1);
    EXPECT_NE(failed.out.find(damaged_ + " arrived damaged; restarting into the in-app version"), std::string::npos)
        << failed.out;
    // The in-app files go on with what was written: only that file is missing.
    EXPECT_NE(failed.out.find("HotUpdate: 2 files to download"), std::string::npos) << failed.out;
    EXPECT_NE(failed.out.find(damaged_ + " arrived damaged; playing version 1.0.0"), std::string::npos) << failed.out;

    damaged_.clear();
    expectRunOf(run(documents, 3), documents, 3);
}

}  // namespace
