// ResMgrFilesTest — game-file reads by relative path, the script lookup in the
// editor's direct mode, and the document-directory writers with their
// refusal of paths that leave the document directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "ResourceFixture.h"
#include "resources/KResourceModule.h"
#include "resources/ResMgr.h"
#include "util/Util.h"

using engine::Platform;
using KSFramework::KResourceModule;
using KSFramework::ResMgr;
using KSFramework::Util;
namespace fs = std::filesystem;

namespace {

class ResMgrFiles : public ResourceFixture {
protected:
    // Counts directories as well as files, so a refused write that had already created a parent
    // folder would fail this check.
    bool docIsEmpty() const { return fs::is_empty(doc.path()); }
};

// ---- Reads ----------------------------------------------------------------------

TEST_F(ResMgrFiles, LoadFileBytesReadsTheCopyResolutionPicks) {
    boot(Platform::MacPlayer);
    doc.write("config/a.json", "doc");
    inApp.write("config/a.json", "app");
    struct Case {
        bool useDocFiles;
        bool containDocFiles;
        const char* expected;
    };
    // Either flag is enough to select the document copy; the in-app copy is read only when both
    // are false.
    for (const Case& c : {Case{true, false, "doc"}, Case{false, false, "app"}, Case{false, true, "doc"}}) {
        KResourceModule::state().UseDocFiles = c.useDocFiles;
        EXPECT_EQ(text(ResMgr::LoadFileBytes("config/a.json", c.containDocFiles)), c.expected);
    }
    // Two of the three rows resolve to the document copy, and each logs its full path once.
    EXPECT_EQ(console.count("fullPath: " + docPath("config/a.json")), 2u);
    EXPECT_EQ(text(ResMgr::LoadInAppFileBytes("config/a.json")), "app");
}

TEST_F(ResMgrFiles, LoadFileBytesOfAMissingFileFailsNamingItAndWhereItWasLookedFor) {
    boot(Platform::MacPlayer);
    const std::string inAppFile = inApp.path().string() + "/Bundles/MacOS/none";
    // The places named in the log follow the flag: the document path and then the in-app path when
    // document files are included, otherwise the in-app path alone.
    const struct {
        bool containDocFiles;
        std::string places;
    } cases[] = {
        {true, docPath("Bundles/MacOS/none") + " and " + inAppFile},
        {false, inAppFile},
    };
    KResourceModule::state().UseDocFiles = false;  // the document directory only when asked for
    for (const auto& c : cases) {
        // Both rows log the same "[Not Found]" line, so without clearing, the second row would
        // count two.
        console.clear();
        try {
            ResMgr::LoadFileBytes("Bundles/MacOS/none", c.containDocFiles);
            FAIL() << "no error for a missing file";
        } catch (const fs::filesystem_error& e) {
            // The exception carries the relative path as the caller gave it; the absolute places
            // searched appear only in the console message.
            EXPECT_EQ(e.path1(), "Bundles/MacOS/none");
            EXPECT_EQ(e.code(), std::errc::no_such_file_or_directory);
        }
        EXPECT_EQ(console.count("[Not Found] StreamingAssetsPath Url Resource: Bundles/MacOS/none"), 1u);
        EXPECT_EQ(console.count("ReadAllBytes file not found: Bundles/MacOS/none (looked for " + c.places + ")"), 1u)
            << c.places;
    }
}

TEST_F(ResMgrFiles, IsReadDirectOnlyInTheEditorWithoutSimulation) {
    struct Case {
        Platform platform;
        bool simulate;
        bool direct;
    };
    const Case cases[] = {
        {Platform::MacEditor, false, true},    {Platform::WindowsEditor, false, true},
        {Platform::MacEditor, true, false},    {Platform::Android, false, false},
        {Platform::WindowsPlayer, false, false}, {Platform::IPhonePlayer, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::platformName(c.platform));
        // boot() acts on the current client, so each row gets its own engine and unbooted module,
        // and no platform or simulation flag carries over from the row before. The argument is the
        // fixture's engine, whose settings hold the temporary directories.
        CaseClient client(engine.settings());
        boot(c.platform, c.simulate);
        EXPECT_EQ(ResMgr::IsReadDirect(), c.direct);
    }
}

// The editor project is the working directory in direct mode.
class EditorProject : public ResMgrFiles {
protected:
    void SetUp() override {
        ResMgrFiles::SetUp();
        // The working directory belongs to the whole process, so it is saved here and restored in
        // TearDown; otherwise later tests would resolve relative paths inside the fixture project.
        previous = fs::current_path();
        fs::current_path(fs::path(KS_FIXTURES) / "resources" / "editor-project");
    }
    void TearDown() override {
        fs::current_path(previous);
        ResMgrFiles::TearDown();
    }
    fs::path previous;
};

TEST_F(EditorProject, DirectModeReadsScriptsFromTheSourcesAndFilesFromInApp) {
    boot(Platform::MacEditor);
    const auto script = ResMgr::GetLuaFile("ui/login.lua");
    ASSERT_TRUE(script.has_value());
    // This relative path resolves against the same working directory, so the expected text is the
    // project's own source file: GetLuaFile puts Product/Lua/ in front of the script path.
    EXPECT_EQ(text(*script), testing_support::TempDir::read("Product/Lua/ui/login.lua"));

    // Drops what booting and the successful lookup logged, so that the emptiness check covers the
    // missing script alone.
    console.clear();
    EXPECT_EQ(ResMgr::GetLuaFile("ui/missing.lua"), std::nullopt);
    EXPECT_TRUE(console.messages().empty()) << "a missing script in direct mode is not logged";

    doc.write("stage", "doc");
    inApp.write("stage", "app");
    // Both ways of asking for the document copy are switched on here, and the in-app copy must
    // still win.
    KResourceModule::state().UseDocFiles = true;
    EXPECT_EQ(text(ResMgr::LoadFileBytes("stage", true)), "app") << "direct mode ignores the document copy";
}

TEST_F(EditorProject, SimulatedHotUpdateNeedsTheScriptBundle) {
    // Simulation turns direct mode off even in the editor. The script exists under Product/Lua in
    // the working directory, yet the lookup must go to the bundle.
    boot(Platform::MacEditor, true);
    try {
        ResMgr::GetLuaFile("ui/login.lua");
        FAIL() << "a script came from nowhere";
    } catch (const fs::filesystem_error& e) {
        // The error names the script bundle's relative path, not the script that was asked for.
        EXPECT_EQ(e.path1(), KResourceModule::BundlesPathRelative() + Util::MD5Path("lgame"));
    }
}

// ---- Document directory ---------------------------------------------------------

TEST_F(ResMgrFiles, WriteDocFileReplacesTheFileUnderTheDocumentDirectory) {
    boot(Platform::MacPlayer);
    // Bundles/MacOS does not exist in the fresh document directory, so the writer has to create
    // the parent folders.
    ResMgr::WriteDocFile("Bundles/MacOS/new", bytes("first"));
    // The second text is shorter on purpose: overwriting without truncating would leave "2ndst".
    ResMgr::WriteDocFile("Bundles/MacOS/new", bytes("2nd"));
    EXPECT_EQ(testing_support::TempDir::read(docPath("Bundles/MacOS/new")), "2nd");
    ResMgr::WriteDocFile("empty", {});
    EXPECT_EQ(fs::file_size(docPath("empty")), 0u);
}

TEST_F(ResMgrFiles, CopyFileCopiesTheInAppCopy) {
    boot(Platform::MacPlayer);
    // The explicit length keeps the embedded zero byte: 5 + 1 + 4 = 10. Without it the string
    // would end at "bytes", and a copy that stops at a zero would go unnoticed.
    inApp.write("i18n/i18n_en", std::string("bytes\0here", 10));
    doc.write("i18n/i18n_en", "older");
    ResMgr::CopyFile("i18n/i18n_en");
    EXPECT_EQ(testing_support::TempDir::read(docPath("i18n/i18n_en")), std::string("bytes\0here", 10));
    EXPECT_EQ(console.count("copyFile: i18n/i18n_en -> " + docPath("i18n/i18n_en")), 1u);
}

TEST_F(ResMgrFiles, CopyFileOnAndroidReadsThroughTheHelper) {
    boot(Platform::Android);
    inApp.write("stage", "dev");
    ResMgr::CopyFile("stage");
    EXPECT_EQ(testing_support::TempDir::read(docPath("stage")), "dev");
    // boot() registered the helper over the in-app folder, so the file written there is what the
    // simulated Java side serves, and the copy must fetch it in a single call.
    EXPECT_EQ(java::Registry::callsTo("getAssetBytes").size(), 1u);
}

TEST_F(ResMgrFiles, CopyFileWithoutAnInAppCopyWritesNothing) {
    boot(Platform::MacPlayer);
    try {
        ResMgr::CopyFile("missing/file");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Not exist StreamingAssets path: missing/file");
    }
    // The failure has to come before any write, including creation of the "missing" folder.
    EXPECT_TRUE(docIsEmpty());
}

TEST_F(ResMgrFiles, WritersRefusePathsLeavingTheDocumentDirectory) {
    boot(Platform::MacPlayer);
    testing_support::TempDir outside;
    // The name is derived from this test's own temporary directory, so a file found under it in
    // the shared parent could only come from a write here.
    const std::string escapee = doc.path().filename().string() + "-escaped";
    inApp.write("x", "in-app");
    // "a/../../" enters a, returns to the document directory and then leaves it. "a/.." ends at
    // the document directory itself and names no file. The last entry needs its length of 3 to
    // keep the zero byte, at which a C path call would cut the name to "a".
    const std::string refused[] = {
        "../x",
        "../" + escapee,
        "a/../../" + escapee,
        "a/..",
        (outside.path() / "abs").string(),
        "/abs",
        "",
        std::string("a\0b", 3),
    };
    for (const std::string& rel : refused) {
        SCOPED_TRACE(rel);
        EXPECT_THROW(ResMgr::WriteDocFile(rel, bytes("data")), std::invalid_argument);
        // Most of these paths have no in-app copy, which would give the runtime_error of the
        // missing-file test. Getting invalid_argument instead shows that the path is checked
        // before the source is looked up.
        EXPECT_THROW(ResMgr::CopyFile(rel), std::invalid_argument);
        EXPECT_TRUE(docIsEmpty());
    }
    EXPECT_TRUE(fs::is_empty(outside.path()));
    // Only the uniquely named escapee can be checked outside: the shared
    // temporary directory may hold an "x" of someone else's.
    EXPECT_FALSE(fs::exists(doc.path().parent_path() / escapee));
    EXPECT_TRUE(java::Registry::calls().empty());
}

TEST_F(ResMgrFiles, WritersRefuseLinksPlantedInTheDocumentDirectoryThatLeadOut) {
    boot(Platform::MacPlayer);
    testing_support::TempDir outside;
    outside.write("victim", "untouched");
    // In-app copies exist for both names, so CopyFile below can fail only because of the links and
    // not for lack of a source.
    inApp.write("link/file", "in-app");
    inApp.write("pointer", "in-app");
    fs::create_directory_symlink(outside.path(), docPath("link"));      // a directory link
    fs::create_symlink(outside.path() / "victim", docPath("pointer"));  // a file link
    // Neither name contains "..", so a check of the text alone would pass both. The first leaves
    // through a linked parent folder, the second because the target itself is a link.
    for (const std::string rel : {"link/file", "pointer"}) {
        SCOPED_TRACE(rel);
        try {
            ResMgr::WriteDocFile(rel, bytes("data"));
            ADD_FAILURE() << "the write went through the link";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("through a symbolic link"), std::string::npos) << e.what();
        }
        EXPECT_THROW(ResMgr::CopyFile(rel), std::invalid_argument);
    }
    EXPECT_EQ(testing_support::TempDir::read(outside.path() / "victim"), "untouched");
    // Nothing new may appear behind the directory link either, besides the existing victim staying
    // unchanged.
    EXPECT_FALSE(fs::exists(outside.path() / "file"));

    // A link that stays inside is followed as before.
    fs::create_directories(docPath("real"));
    fs::create_directory_symlink(docPath("real"), docPath("inner"));
    ResMgr::WriteDocFile("inner/kept", bytes("data"));
    EXPECT_EQ(testing_support::TempDir::read(docPath("real/kept")), "data");
}

TEST_F(ResMgrFiles, WritersNeedADocumentDirectory) {
    boot(Platform::MacPlayer);
    // Cleared after booting, so the writers must look at the setting when called. An empty
    // directory would otherwise turn "x" into a path outside the application's own folder.
    engine.settings().persistentDataDirectory.clear();
    inApp.write("x", "in-app");
    EXPECT_THROW(ResMgr::WriteDocFile("x", bytes("data")), std::logic_error);
    EXPECT_THROW(ResMgr::CopyFile("x"), std::logic_error);
}

TEST_F(ResMgrFiles, UnzipLoadersReadCompressedText) {
    boot(Platform::MacPlayer);
    const std::string content = "{\"zh\":\"你好\"}\n";
    // The last argument makes WriteTextFile compress the text. The in-app copy has a prefix, so
    // the result shows which file was read.
    Util::WriteTextFile(docPath("data/table.gz"), content, true);
    Util::WriteTextFile((inApp.path() / "data/table.gz").string(), "in-app " + content, true);
    KResourceModule::state().UseDocFiles = true;
    EXPECT_EQ(ResMgr::LoadAndUnzipFile("data/table.gz"), content);
    KResourceModule::state().UseDocFiles = false;
    EXPECT_EQ(ResMgr::LoadAndUnzipFile("data/table.gz"), "in-app " + content);
    EXPECT_EQ(ResMgr::LoadAndUnzipInAppFile("data/table.gz"), "in-app " + content);

    inApp.write("plain", "not gzip");
    // Uncompressed content is an error and is not handed back as it stands.
    EXPECT_THROW(ResMgr::LoadAndUnzipInAppFile("plain"), std::runtime_error);
}

}  // namespace
