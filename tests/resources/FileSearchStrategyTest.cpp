// FileSearchStrategyTest — version comparison and the decision whether the
// downloaded game files take part.
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ResourceFixture.h"
#include "base/Console.h"
#include "platform/java/Registry.h"
#include "resources/KResourceModule.h"
#include "resources/ResMgr.h"

using engine::Platform;
using KSFramework::KResourceModule;
using KSFramework::ResMgr;

namespace {

// Checks how ResMgr orders two version texts, and how SetFileSearchStrategy turns versions and
// stages into the shared flag KResourceModule::state().UseDocFiles. The version tests call a
// static function and need no booted game. The strategy tests boot a platform, write up to four
// small files, give the flag a known value, run the strategy and compare the flag afterwards. The
// last test merges console lines and recorded Java calls into one list to check the order of the
// reads.
TEST(IsBiggerThan, ComparesTheFirstThreeComponents) {
    struct Case {
        const char* self;
        const char* other;
        bool bigger;
    };
    // Components compare as numbers, so 10 beats 9 although it sorts lower as text. A fourth
    // component is ignored, even when it is "x". Surrounding blanks, line ends and a leading plus
    // are accepted, and an empty component counts as 0: "1..1" reads as 1.0.1 and beats 1.0.0.
    // 2147483647 is the largest 32-bit signed value and still parses. Equal versions are not
    // bigger.
    const Case cases[] = {
        {"1.2.10", "1.2.9", true},     {"1.2.9", "1.2.10", false},  {"1.3.0", "1.2.99", true},
        {"1.2.3", "1.2.3", false},     {"2.0.0", "1.9.9", true},    {"1.9.9", "2.0.0", false},
        {"10.0.0", "9.99.99", true},   {"1.2.4\n", "1.2.3", true},  {"1.2.3\r\n", "1.2.3", false},
        {"1.2.3.7", "1.2.3", false},   {"1.2.4", "1.2.3.9", true},  {"1.2.3.x", "1.2.2", true},
        {" 1 . 2 . 4 ", "1.2.3", true}, {"+1.2.4", "1.2.3", true},  {"1..1", "1.0.0", true},
        {"1.2.", "1.2.0", false},      {"0.-1.0", "0.0.0", false},  {"1.2.2147483647", "1.2.0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.self) + " vs " + c.other);
        EXPECT_EQ(ResMgr::IsBiggerThan(c.self, c.other), c.bigger);
    }
}

TEST(IsBiggerThan, MalformedVersionsFailNamingTheVersion) {
    struct Case {
        const char* self;
        const char* other;
        const char* named;
    };
    // Refused are letters in a component, fewer than three components, a sign without digits, a
    // number too large for 32 bits and a blank between digits. Either argument can be at fault.
    // The named text "1" carries its quotes because a bare 1 would also match a message about
    // 1.2.3.
    const Case cases[] = {
        {"1.x.3", "1.2.3", "1.x.3"},        {"1.2.3", "1.x.3", "1.x.3"},   {"1.2", "1.2.3", "1.2"},
        {"1.2.3", "1", "\"1\""},            {"1.2.+", "1.2.3", "1.2.+"},   {"1.2.3a", "1.2.3", "1.2.3a"},
        {"1.2.99999999999", "1.2.3", "99999999999"}, {"1 2.3.4", "1.2.3", "1 2.3.4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.self) + " vs " + c.other);
        try {
            ResMgr::IsBiggerThan(c.self, c.other);
            // Records the failure and goes on with the next case, where FAIL would leave the whole
            // test.
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
    }
}

TEST(IsBiggerThan, AHugeVersionTextIsQuotedCutShort) {
    // A version file linked to some large system file.
    const std::string huge = "1.2." + std::string(100000, 'z');
    try {
        ResMgr::IsBiggerThan(huge, "1.2.3");
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        const std::string message = e.what();
        // Sizes count bytes. The quote holds the first 64 of them, "1.2." and 60 z's, followed by
        // an ellipsis of three bytes in UTF-8.
        EXPECT_LT(message.size(), 200u) << message;
        EXPECT_NE(message.find("\"" + huge.substr(0, 64) + "…\""), std::string::npos) << message;
    }
}

class FileSearchStrategy : public ResourceFixture {
protected:
    // Writes the files a case has; a null text leaves the file out.
    void files(const char* docStage, const char* appStage, const char* docVersion, const char* appVersion) {
        const auto put = [](const testing_support::TempDir& dir, const char* name, const char* content) {
            // Only a null pointer is skipped; an empty string would still create an empty file.
            if (content) dir.write(name, content);
        };
        put(doc, "stage", docStage);
        put(inApp, "stage", appStage);
        put(doc, "version.txt", docVersion);
        put(inApp, "version.txt", appVersion);
    }
};

TEST_F(FileSearchStrategy, DownloadedFilesTakePartOnlyWhenNewerForTheSameStage) {
    struct Case {
        const char* name;
        const char* docStage;
        const char* appStage;
        const char* docVersion;
        const char* appVersion;
        bool useDocFiles;
        const char* line;
    };
    // The download must be strictly newer and its stage text must match exactly: a line break or
    // byte-order mark is enough to make 2.0.0 lose against 1.9.9. A missing downloaded stage does
    // not count as a different one. Equal, older and other-stage downloads share one log line,
    // while a missing download has its own.
    const Case cases[] = {
        {"nothing downloaded", "dev", "dev", nullptr, "1.0.0", false, "只有内部文件, UseDocFiles: false"},
        {"patch 10 beats 9", "dev", "dev", "1.2.10", "1.2.9", true, "外部版本大, UseDocFiles: true"},
        {"minor beats patch", "dev", "dev", "1.3.0", "1.2.99", true, "外部版本大, UseDocFiles: true"},
        {"same version", "dev", "dev", "1.2.3", "1.2.3", false, "外部版本小, UseDocFiles: false"},
        {"older download", "dev", "dev", "1.2.2", "1.2.3", false, "外部版本小, UseDocFiles: false"},
        {"other stage", "prod", "dev", "2.0.0", "1.9.9", false, "外部版本小, UseDocFiles: false"},
        {"stage differs by a line break", "dev\n", "dev", "2.0.0", "1.9.9", false, "外部版本小, UseDocFiles: false"},
        {"stage with a byte-order mark", "\xEF\xBB\xBF" "dev", "dev", "2.0.0", "1.9.9", false,
         "外部版本小, UseDocFiles: false"},
        {"no downloaded stage", nullptr, "dev", "1.0.1\n", "1.0.0", true, "外部版本大, UseDocFiles: true"},
    };
    boot(Platform::WindowsPlayer);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A file left from the case before would stand in for one that this case leaves out. The
        // in-app folder needs no clearing, as each row supplies both of its files.
        std::filesystem::remove_all(doc.path());
        std::filesystem::create_directory(doc.path());
        files(c.docStage, c.appStage, c.docVersion, c.appVersion);
        console.clear();

        // The decision is logged before the flag changes.
        KResourceModule::state().UseDocFiles = !c.useDocFiles;
        // Stays empty if the line is never logged, which differs from seeing the flag off.
        std::optional<bool> flagAtLine;
        const std::size_t token = base::Console::subscribe([&](const base::ConsoleMessage& m) {
            if (m.text.find(c.line) != std::string::npos) flagAtLine = KResourceModule::state().UseDocFiles;
        });
        ResMgr::SetFileSearchStrategy();
        // The callback refers to locals of this iteration, so it must be gone before they are.
        base::Console::unsubscribe(token);

        EXPECT_EQ(KResourceModule::state().UseDocFiles, c.useDocFiles);
        // With true expected, the flag starts false, must still be false when the line appears and
        // is true afterwards. An empty optional equals neither value, so a missing line fails too.
        EXPECT_EQ(flagAtLine, !c.useDocFiles);
        EXPECT_EQ(console.count("UseDocFiles"), 1u);
    }
}

TEST_F(FileSearchStrategy, FailuresLeaveTheFlagAsItWas) {
    struct Case {
        const char* name;
        const char* appStage;
        const char* docVersion;
        const char* appVersion;
        const char* message;
    };
    const Case cases[] = {
        {"no in-app version file", "dev", "1.0.1", nullptr, "Not exist StreamingAssets path: version.txt"},
        {"no in-app stage file", nullptr, "1.0.1", "1.0.0", "Not exist StreamingAssets path: stage"},
        {"malformed download", "dev", "1.x.3", "1.0.0", "1.x.3"},
    };
    boot(Platform::MacPlayer);
    for (const Case& c : cases) {
        // Both starting values are tried, because a failure that reset the flag to a fixed value
        // would go unnoticed with one of them.
        for (bool before : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (before ? ", flag on" : ", flag off"));
            // These cases leave out in-app files, so here that folder is emptied; both document
            // files are rewritten in each round.
            std::filesystem::remove_all(inApp.path());
            std::filesystem::create_directory(inApp.path());
            files("dev", c.appStage, c.docVersion, c.appVersion);
            KResourceModule::state().UseDocFiles = before;
            try {
                ResMgr::SetFileSearchStrategy();
                ADD_FAILURE() << "no error";
            } catch (const std::exception& e) {
                EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            }
            EXPECT_EQ(KResourceModule::state().UseDocFiles, before);
        }
    }
}

TEST_F(FileSearchStrategy, ProbesTheDocumentVersionWhateverTheFlagSays) {
    boot(Platform::MacPlayer);
    files("dev", "dev", "1.0.1", "1.0.0");
    // With the flag off, a lookup that obeyed it would miss the downloaded 1.0.1 and leave the
    // flag off for good.
    KResourceModule::state().UseDocFiles = false;
    ResMgr::SetFileSearchStrategy();
    EXPECT_TRUE(KResourceModule::state().UseDocFiles);
}

// Reads, in order: the stage (document copy), the in-app stage, the version
// (document copy), the in-app version.  On Android the in-app reads are
// helper calls and the document reads log their full path, so the console
// lines can be placed among the recorded Java calls.
TEST_F(FileSearchStrategy, ReadsTheFourTextsInOrder) {
    boot(Platform::Android);
    files("dev", "dev", "1.0.1", "1.0.0");
    std::vector<std::string> events;
    // Number of recorded fetches already copied into events.
    std::size_t fetched = 0;
    const auto catchUp = [&] {
        const auto fetches = java::Registry::callsTo("getAssetBytes");
        for (; fetched < fetches.size(); ++fetched) events.push_back("in-app " + fetches[fetched].args.at(0).asString());
    };
    const std::size_t token = base::Console::subscribe([&](const base::ConsoleMessage& m) {
        const auto at = m.text.find("fullPath: ");
        if (at == std::string::npos) return;
        // Fetches recorded by now happened before this line was logged, so they go into the list
        // first.
        catchUp();
        // 10 is the length of "fullPath: ". The path runs to the line break, or to the end of the
        // message if there is none.
        events.push_back("read " + m.text.substr(at + 10, m.text.find('\n') - at - 10));
    });
    ResMgr::SetFileSearchStrategy();
    base::Console::unsubscribe(token);
    // The last in-app fetch has no document read after it to trigger the copy.
    catchUp();
    EXPECT_EQ(events, (std::vector<std::string>{"read " + docPath("stage"), "in-app stage",
                                                "read " + docPath("version.txt"), "in-app version.txt"}));
    EXPECT_TRUE(KResourceModule::state().UseDocFiles);
}

}  // namespace
