// KResourceModuleTest — roots per platform, resolution between the document
// and in-app directories, in-app reads on desktop and through the Android
// asset helper, and whole-file reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "ResourceFixture.h"
#include "platform/java/Registry.h"
#include "platform/java/Value.h"
#include "resources/KResourceModule.h"

using engine::BuildTarget;
using engine::Platform;
using KSFramework::GetResourceFullPathType;
using KSFramework::KResourceModule;

namespace {

// Checks where KResourceModule puts its roots on each platform, which copy of a file it resolves
// to and how it reads the bytes. The roots come from the engine settings when the instance is
// made, so tests fill in the settings before calling boot or Instance; the UseDocFiles flag is
// read at resolution time instead. Tables that need other settings per row make a CaseClient for
// each row. Resolution tests put copies into doc and inApp and compare both the result type and
// the path. AndroidResources reads in-app files through a Java helper class and inspects the
// recorded calls.
class KResourceModuleTest : public ResourceFixture {};

TEST_F(KResourceModuleTest, RootsFollowThePlatform) {
    struct Case {
        Platform platform;
        const char* inApp;
        const char* data;
        const char* platformName;
        const char* productPath;
        const char* productPathWithProtocol;
        const char* applicationPath;
        const char* documentPathWithProtocol;
    };
    const Case cases[] = {
        {Platform::WindowsPlayer, "C:\\Game\\Data\\StreamingAssets", "C:/Game/Data", "Windows",
         "C:/Game/Data/StreamingAssets/", "file:///C:/Game/Data/StreamingAssets/", "file:///C:/Game/Data",
         "file:////home/u/docs/"},
        {Platform::WindowsEditor, "D:\\proj\\Assets\\StreamingAssets", "D:/proj/Assets", "Android",
         "D:/proj/Assets/StreamingAssets/", "file:///D:/proj/Assets/StreamingAssets/", "file:///D:/proj/Assets",
         "file:////home/u/docs/"},
        {Platform::MacPlayer, "/Applications/Game.app/Raw", "/Applications/Game.app", "MacOS",
         "/Applications/Game.app/Raw/", "file:///Applications/Game.app/Raw/", "file:///Applications/Game.app",
         "file:///home/u/docs/"},
        {Platform::MacEditor, "/proj/Assets/StreamingAssets", "/proj/Assets", "Android",
         "/proj/Assets/StreamingAssets/", "file:///proj/Assets/StreamingAssets/", "file:///proj/Assets",
         "file:///home/u/docs/"},
        {Platform::IPhonePlayer, "/var/app/My Game.app/Data/Raw", "/var/app/My Game.app/Data", "iOS",
         "/var/app/My Game.app/Data/Raw/", "file:///var/app/My%20Game.app/Data/Raw/",
         "file:///var/app/My%20Game.app/Data/Raw", "file:///home/u/docs/"},
        {Platform::Android, "/unused", "/data/app/game.apk", "Android", "/data/app/game.apk!/assets/",
         "jar:file:///data/app/game.apk!/assets/", "jar:file:///data/app/game.apk!/assets", "file:///home/u/docs/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::platformName(c.platform));
        // An instance keeps what it was first made with, so each platform gets a client of its
        // own.
        CaseClient client(engine.settings());
        engine::Settings& s = client.engine.settings();
        s.platform = c.platform;
        s.inAppDataDirectory = c.inApp;
        s.applicationDataDirectory = c.data;
        s.persistentDataDirectory = "/home/u/docs";
        // Must come after the settings above, because the roots are worked out here.
        KResourceModule::Instance(false);
        EXPECT_EQ(KResourceModule::BuildPlatformName(), c.platformName);
        EXPECT_EQ(KResourceModule::BundlesPathRelative(), std::string("Bundles/") + c.platformName + "/");
        EXPECT_EQ(KResourceModule::ProductPath(), c.productPath);
        EXPECT_EQ(KResourceModule::ProductPathWithProtocol(), c.productPathWithProtocol);
        EXPECT_EQ(KResourceModule::ApplicationPath(), c.applicationPath);
        EXPECT_EQ(KResourceModule::DocumentPath(), "/home/u/docs/");
        EXPECT_EQ(KResourceModule::DocumentPathWithProtocol(), c.documentPathWithProtocol);
        // The same directory as DocumentPath, but without the trailing slash.
        EXPECT_EQ(KResourceModule::GetAppDataPath(), "/home/u/docs");
    }
}

TEST_F(KResourceModuleTest, UnknownPlatformLeavesRootsUnsetAndAsserts) {
    boot(Platform::Other);
    EXPECT_EQ(KResourceModule::ProductPath(), "");
    EXPECT_EQ(KResourceModule::ProductPathWithProtocol(), "");
    EXPECT_EQ(KResourceModule::ApplicationPath(), "");
    // The platform name has a fallback, unlike the roots, which stay empty.
    EXPECT_EQ(KResourceModule::BuildPlatformName(), "Windows");
    // A failed assertion is logged and does not throw, so boot finishes and the getters can be
    // called.
    EXPECT_GE(console.count("Assert Failed! "), 2u);
}

TEST_F(KResourceModuleTest, EditorNamesItsBuildTargetOnceRead) {
    struct Case {
        BuildTarget target;
        const char* name;
        bool asserts;
    };
    // Both Windows targets share one name. A target without a name of its own also yields
    // "Windows", but with a logged assertion.
    const Case cases[] = {
        {BuildTarget::MacStandalone, "MacOS", false},     {BuildTarget::Android, "Android", false},
        {BuildTarget::IOS, "iOS", false},                 {BuildTarget::WindowsStandalone, "Windows", false},
        {BuildTarget::WindowsStandalone64, "Windows", false}, {BuildTarget::Other, "Windows", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CaseClient client(engine.settings());
        // Set before boot, since a later change is not picked up.
        client.engine.settings().editorBuildTarget = c.target;
        boot(Platform::MacEditor);
        EXPECT_EQ(KResourceModule::GetBuildPlatformName(), c.name);
        EXPECT_EQ(client.console.count("Assert Failed! "), c.asserts ? 1u : 0u);
        // Switches to a target whose name differs from the expected one: iOS turns to Android and
        // the rest to iOS. A second read of the setting would therefore show up in the name.
        client.engine.settings().editorBuildTarget =
            c.target == BuildTarget::IOS ? BuildTarget::Android : BuildTarget::IOS;
        EXPECT_EQ(KResourceModule::GetBuildPlatformName(), c.name) << "the build target is read once";
    }
}

TEST_F(KResourceModuleTest, FirstInstanceCallKeepsTheSimulationSwitch) {
    KResourceModule& first = boot(Platform::MacEditor, true);
    // The argument counts on the first call alone; later calls return the same object and ignore
    // it.
    EXPECT_EQ(&KResourceModule::Instance(false), &first);
    EXPECT_TRUE(KResourceModule::GetIsSimulateHotUpdate());
}

TEST_F(KResourceModuleTest, RootsNeedTheInstance) {
    // This test never boots. Asking too early is an error and not an empty root, which would look
    // like the unknown platform above.
    EXPECT_THROW(KResourceModule::ProductPath(), std::logic_error);
    std::optional<std::string> fullPath;
    EXPECT_THROW(KResourceModule::GetResourceFullPath("a", false, fullPath, false), std::logic_error);
}

TEST_F(KResourceModuleTest, DebugBuildsLogTheRoots) {
    struct Case {
        Platform platform;
        bool development;
        bool logs;
    };
    // A release player stays silent, a development player logs, and the editor logs even without a
    // development build.
    for (const Case& c : {Case{Platform::Android, false, false}, Case{Platform::Android, true, true},
                          Case{Platform::MacEditor, false, true}}) {
        SCOPED_TRACE(engine::platformName(c.platform));
        CaseClient client(engine.settings());
        client.engine.settings().developmentBuild = c.development;
        boot(c.platform);
        const std::size_t expected = c.logs ? 1u : 0u;
        const base::ConsoleCapture& logged = client.console;
        // The expected lines are built from the getters, so the logged roots must agree with the
        // returned ones.
        EXPECT_EQ(logged.count("ResourceManager ApplicationPath: " + KResourceModule::ApplicationPath()), expected);
        EXPECT_EQ(
            logged.count("ResourceManager ProductPathWithProtocol: " + KResourceModule::ProductPathWithProtocol()),
            expected);
        EXPECT_EQ(logged.count("ResourceManager ProductPathWithoutProtocol: " + KResourceModule::ProductPath()),
                  expected);
        EXPECT_EQ(logged.count("ResourceManager DocumentResourcesPath: " + KResourceModule::DocumentPathWithProtocol()),
                  expected);
        // The block contains one separator line of 80 equals signs.
        EXPECT_EQ(logged.count(std::string(80, '=') + "\n"), expected);
    }
}

// ---- Resolution ---------------------------------------------------------------

TEST_F(KResourceModuleTest, ResolvesDocumentFirstWhenItTakesPart) {
    struct Case {
        const char* name;
        bool inDoc, inApp, useDocFiles, containDocFiles, withProtocol;
        GetResourceFullPathType expected;
    };
    // The document copy counts if either the flag or the caller asks for it, and then it wins over
    // the in-app one. If neither does, it is passed over even when it is the sole copy, and the
    // result is Invalid.
    const Case cases[] = {
        {"both copies, doc files on", true, true, true, false, false, GetResourceFullPathType::InDocument},
        {"both copies, doc files off", true, true, false, false, false, GetResourceFullPathType::InApp},
        {"both copies, caller asks for doc", true, true, false, true, false, GetResourceFullPathType::InDocument},
        {"doc copy only, doc files off", true, false, false, false, false, GetResourceFullPathType::Invalid},
        {"in-app copy only", false, true, true, true, false, GetResourceFullPathType::InApp},
        {"neither", false, false, true, true, false, GetResourceFullPathType::Invalid},
        {"doc copy as URL", true, true, true, false, true, GetResourceFullPathType::InDocument},
        {"in-app copy as URL", false, true, true, false, true, GetResourceFullPathType::InApp},
    };
    boot(Platform::MacPlayer);
    const std::string rel = "Bundles/MacOS/abc";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the copies of the case before; removing a file that does not exist is no error
        // here.
        std::filesystem::remove(doc.path() / rel);
        std::filesystem::remove(inApp.path() / rel);
        if (c.inDoc) doc.write(rel, "doc");
        if (c.inApp) inApp.write(rel, "app");
        console.clear();
        KResourceModule::state().UseDocFiles = c.useDocFiles;
        // Starts with a value so that the Invalid cases prove the output is reset and not just
        // left alone.
        std::optional<std::string> fullPath = "stale";
        const auto found = KResourceModule::GetResourceFullPath(rel, c.withProtocol, fullPath, c.containDocFiles);
        EXPECT_EQ(found, c.expected);
        // Joined to an absolute path, this gives a URL with three slashes.
        const std::string protocol = c.withProtocol ? "file://" : "";
        switch (c.expected) {
            case GetResourceFullPathType::InDocument:
                EXPECT_EQ(fullPath, protocol + doc.path().string() + "/" + rel);
                break;
            case GetResourceFullPathType::InApp:
                EXPECT_EQ(fullPath, protocol + inApp.path().string() + "/" + rel);
                break;
            case GetResourceFullPathType::Invalid:
                EXPECT_EQ(fullPath, std::nullopt);
                EXPECT_EQ(console.count("[Not Found] StreamingAssetsPath Url Resource: " + rel), 1u);
                break;
        }
        // The short overload follows the flag alone and returns an empty string when nothing is
        // found. In the row where the caller asks for the document copy, the full call gives the
        // document path while this one gives the in-app path.
        EXPECT_EQ(KResourceModule::GetResourceFullPath(rel),
                  c.useDocFiles && c.inDoc ? doc.path().string() + "/" + rel
                  : c.inApp                ? inApp.path().string() + "/" + rel
                                           : "");
    }
}

TEST_F(KResourceModuleTest, DirectoriesAndEmptyPathsAreNotFiles) {
    boot(Platform::MacPlayer);
    // A file inside makes "folder" exist on both sides, so a check for mere existence would
    // wrongly succeed.
    doc.file("folder/x");
    inApp.file("folder/x");
    std::optional<std::string> fullPath;
    EXPECT_EQ(KResourceModule::GetResourceFullPath("folder", false, fullPath, true), GetResourceFullPathType::Invalid);

    // An empty path would otherwise join to the root directory itself. It is logged as an error
    // and reported as Invalid, without an exception.
    EXPECT_EQ(KResourceModule::GetResourceFullPath("", false, fullPath, true), GetResourceFullPathType::Invalid);
    EXPECT_EQ(console.count("尝试获取一个空的资源路径！"), 1u);
    EXPECT_EQ(console.matching("尝试获取一个空的资源路径！").at(0).severity, base::Severity::Error);
}

TEST_F(KResourceModuleTest, EditorWarnsOnDocumentCopiesAndChecksLetterCase) {
    boot(Platform::WindowsEditor);
    // a.txt exists on both sides and b.txt in the app alone, so one lookup must warn and the other
    // must not.
    doc.write("a.txt", "doc");
    inApp.write("a.txt", "app");
    inApp.write("b.txt", "app");
    std::optional<std::string> fullPath;
    // The flag keeps its starting value, under which document copies take part although the last
    // argument is false.
    EXPECT_EQ(KResourceModule::GetResourceFullPath("a.txt", false, fullPath, false),
              GetResourceFullPathType::InDocument);
    EXPECT_EQ(console.count("[Use PersistentDataPath] " + docPath("a.txt")), 1u);
    EXPECT_EQ(KResourceModule::GetResourceFullPath("b.txt", false, fullPath, false), GetResourceFullPathType::InApp);
    EXPECT_EQ(console.count("[大小写敏感]"), 0u) << "a name with the right case is no mismatch";
    EXPECT_EQ(console.count("FileExistsWithDifferentCase"), 0u);

    // The module was booted as the editor; the platform is read on each resolution.
    console.clear();
    boot(Platform::WindowsPlayer);
    EXPECT_EQ(KResourceModule::GetResourceFullPath("a.txt", false, fullPath, false),
              GetResourceFullPathType::InDocument);
    EXPECT_EQ(console.count("[Use PersistentDataPath]"), 0u) << "players do not warn";
}

// ---- In-app and whole-file reads -----------------------------------------------

TEST_F(KResourceModuleTest, DesktopInAppReadsJoinTheInAppDirectory) {
    boot(Platform::MacPlayer);
    // The explicit length keeps the zero byte; a plain literal would end after "x".
    inApp.write("sub/a.bin", std::string("x\0y", 3));
    EXPECT_TRUE(KResourceModule::IsStreamingAssetsExists("sub/a.bin"));
    EXPECT_TRUE(KResourceModule::IsStreamingAssetsExists("sub\\a.bin")) << "backslashes read as separators";
    EXPECT_FALSE(KResourceModule::IsStreamingAssetsExists("sub/missing"));
    // The zero byte must come back too, so the content is handled by length and not as a
    // terminated string.
    EXPECT_EQ(text(KResourceModule::LoadSyncFromStreamingAssets("sub\\a.bin")), std::string("x\0y", 3));
    try {
        KResourceModule::LoadSyncFromStreamingAssets("sub/missing");
        FAIL() << "no error for a missing in-app file";
    } catch (const std::runtime_error& e) {
        // The message gives the relative path as the caller passed it, without the in-app root.
        EXPECT_STREQ(e.what(), "Not exist StreamingAssets path: sub/missing");
    }
}

TEST_F(KResourceModuleTest, ReadAllBytesReadsWholeFilesAndFailsClearlyOnMissingOnes) {
    // Larger than 64 KiB, so a reader that stopped after one block of that size would come back
    // short. Nothing is booted here: ReadAllBytes takes a full path and needs no roots.
    const std::string content(70000, '\x7f');
    const auto file = doc.write("big.bin", content);
    EXPECT_EQ(text(KResourceModule::ReadAllBytes(file.string())), content);
    // An empty file gives empty data and is not treated as missing.
    EXPECT_TRUE(KResourceModule::ReadAllBytes(doc.write("empty", "").string()).empty());

    const std::string missing = docPath("missing.bin");
    EXPECT_THROW(KResourceModule::ReadAllBytes(missing), std::filesystem::filesystem_error);
    // The path is logged in addition to the exception, so the console names the file even when a
    // caller handles the error.
    EXPECT_EQ(console.count("ReadAllBytes file not found: " + missing), 1u);
}

// ---- Android ----------------------------------------------------------------------

class AndroidResources : public ResourceFixture {
protected:
    void SetUp() override {
        ResourceFixture::SetUp();
        // Has to be set before boot, which builds the jar roots from it.
        engine.settings().applicationDataDirectory = "/data/app/game.apk";
        boot(Platform::Android);
        helper = KSFramework::BuildSettings::Get("AndroidAssetHelperClass");
    }
    // Returns the first argument of each recorded call to the method, in call order. A call
    // without arguments makes at throw.
    std::vector<java::Value> argsOf(const char* method) {
        std::vector<java::Value> args;
        for (const auto& call : java::Registry::callsTo(method)) args.push_back(call.args.at(0));
        return args;
    }
    std::string helper;
};

TEST_F(AndroidResources, InAppPathsHaveTheJarFormAndReadsGoThroughTheHelper) {
    inApp.write("Bundles/Android/abc", "bundle");
    // Both settings give the same jar URL, because a file inside the package has no plain path of
    // its own.
    for (bool withProtocol : {false, true}) {
        std::optional<std::string> fullPath;
        EXPECT_EQ(KResourceModule::GetResourceFullPath("Bundles/Android/abc", withProtocol, fullPath, false),
                  GetResourceFullPathType::InApp);
        EXPECT_EQ(fullPath, "jar:file:///data/app/game.apk!/assets/Bundles/Android/abc");
    }
    // The resolutions above have already asked the helper whether the file exists; dropping those
    // calls lets the checks below count the read alone.
    java::Registry::clearCalls();
    EXPECT_EQ(text(KResourceModule::LoadSyncFromStreamingAssets("Bundles/Android/abc")), "bundle");
    // One read makes exactly one existence check and one fetch.
    EXPECT_EQ(argsOf("isAssetExists"), std::vector{java::Value::ofString("Bundles/Android/abc")});
    EXPECT_EQ(argsOf("getAssetBytes"), std::vector{java::Value::ofString("Bundles/Android/abc")})
        << "reads use the relative path, never the URL";
    // Holds for whatever else was recorded: no other Java class takes part in a read.
    for (const auto& call : java::Registry::calls()) EXPECT_EQ(call.className, helper);

    EXPECT_FALSE(KResourceModule::IsStreamingAssetsExists("missing"));
    EXPECT_THROW(KResourceModule::LoadSyncFromStreamingAssets("missing"), std::runtime_error);
    // The count is still one from the successful read above, so the existence check comes first
    // and stops the fetch.
    EXPECT_EQ(argsOf("getAssetBytes").size(), 1u) << "a missing asset is not fetched";
}

TEST_F(AndroidResources, DocumentCopiesStillComeFromTheFileSystem) {
    doc.write("version.txt", "1.0.1");
    inApp.write("version.txt", "1.0.0");
    std::optional<std::string> fullPath;
    // As in the editor test, the flag's starting value lets document copies take part.
    EXPECT_EQ(KResourceModule::GetResourceFullPath("version.txt", false, fullPath, false),
              GetResourceFullPathType::InDocument);
    EXPECT_EQ(fullPath, docPath("version.txt"));
    // Finding the document copy does not cut the lookup short, so each resolution costs a Java
    // call even when the file lies outside the package.
    EXPECT_EQ(argsOf("isAssetExists").size(), 1u) << "the in-app side is probed as well";
}

TEST_F(AndroidResources, HelperHandleIsMadeOnceAndKept) {
    inApp.write("a", "1");
    for (int i = 0; i < 3; ++i) KResourceModule::LoadSyncFromStreamingAssets("a");
    // A count of one rules out both a new handle left open by each read and a handle closed after
    // its read.
    EXPECT_EQ(java::Registry::openHandles(helper), 1u);
}

TEST_F(AndroidResources, MissingHelperClassNamesThePlugInLibrary) {
    // A class the Java side does not have, named before the helper's first use.
    helper = "org.example.game.Missing";
    KSFramework::BuildSettings::Set("AndroidAssetHelperClass", helper);
    try {
        // A plain existence question throws as well; answering false would make a broken build
        // look like a missing file.
        KResourceModule::IsStreamingAssetsExists("a");
        FAIL() << "no error without the helper class";
    } catch (const std::runtime_error& e) {
        // The error must hold both the class name looked for and the likely cause, so that a wrong
        // setting can be told from a missing library.
        EXPECT_NE(std::string(e.what()).find(helper), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Android plug-in library is missing"), std::string::npos) << e.what();
    }
}

TEST_F(AndroidResources, HelperClassNameIsABuildSetting) {
    KSFramework::BuildSettings::Set("AndroidAssetHelperClass", "org.example.game.Assets");
    // The class has to be defined before the first in-app call, which looks it up by the name set
    // above. It serves the files of the in-app folder, so the file written next is found.
    java::defineAndroidAssetHelper("org.example.game.Assets", inApp.path());
    inApp.write("a", "1");
    EXPECT_TRUE(KResourceModule::IsStreamingAssetsExists("a"));
    // An assertion and not an expectation, because the next line indexes the list.
    ASSERT_EQ(java::Registry::callsTo("isAssetExists").size(), 1u);
    EXPECT_EQ(java::Registry::callsTo("isAssetExists")[0].className, "org.example.game.Assets");
}

}  // namespace
