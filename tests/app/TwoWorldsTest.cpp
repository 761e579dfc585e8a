// TwoWorldsTest — two clients of the sample game in one process, each on a
// thread of its own with its own document directory, each giving exactly
// the output of a single run of the program.
#include <gtest/gtest.h>

#include <exception>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "CommandLine.h"
#include "GameRun.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace {

// The output with the log lines' wall-clock times taken out.
std::string withoutTimes(const std::string& output) {
    static const std::regex time(R"(\[\d\d:\d\d:\d\d\.\d{4}\])");
    return std::regex_replace(output, time, "[time]");
}

struct Client {
    testing_support::TempDir documents;
    std::ostringstream out;
    int status = -1;
    std::exception_ptr failure;

    void run() {
        kshost::RunOptions options;
        options.game = KS_SAMPLE_GAME;
        options.data = documents.path().string();
        options.frames = 300;
        options.fast = true;
        try {
            status = kshost::runGame(options, {}, out);
        } catch (...) {
            failure = std::current_exception();
        }
    }
};

TEST(TwoWorlds, EachClientRunsAsASingleRunDoes) {
    testing_support::TempDir single;
    const auto reference = testing_support::runProgram(
        KS_KSHOST, {"run", KS_SAMPLE_GAME, "--frames", "300", "--fast", "--data", single.path().string()}, 60);
    ASSERT_EQ(reference.status, 0) << reference.out;

    Client first, second;
    std::thread one([&first] { first.run(); });
    std::thread two([&second] { second.run(); });
    one.join();
    two.join();

    for (const Client* client : {&first, &second}) {
        ASSERT_FALSE(client->failure) << "the run threw";
        EXPECT_EQ(client->status, 0);
        EXPECT_EQ(withoutTimes(client->out.str()), withoutTimes(reference.out));
    }
    EXPECT_TRUE(std::filesystem::exists(first.documents.path() / "cache"));
    EXPECT_TRUE(std::filesystem::exists(second.documents.path() / "cache"));
}

}  // namespace
