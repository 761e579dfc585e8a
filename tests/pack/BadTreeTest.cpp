// BundlePacker on bad input — each broken source tree gives a PackError
// naming the file at fault and saying what is wrong, and the output of an
// earlier pack stays exactly as it was, with no staging left beside it.
#include "PackFixture.h"

#include <gmock/gmock.h>

#include <functional>

#include "pack/PackError.h"

namespace pack_test {
namespace {

using KSFramework::BundlePacker;
using KSFramework::PackError;
using testing::ElementsAre;
using testing::HasSubstr;

// One case of the table. spoil breaks the valid tree that SetUp wrote, and file and fragment are
// what the resulting PackError must carry. Both parameterized tests below run for each row, so a
// new row is checked with an earlier output in place and without one.
struct BadTree {
    const char* name;
    // Takes the fixture as const because put and remove only touch the disk. The callable captures
    // nothing and gets its tree at run time, so the table can be built before any fixture exists.
    std::function<void(const PackFixture&)> spoil;
    // Compared for equality, so it must be the full path relative to the source root, with "/"
    // separators and the expected upper and lower case. The message must also start with it,
    // followed by ": ".
    const char* file;      // PackError::file()
    // Matched as a substring, so it needs only the words that tell this fault from others in the
    // same file.
    const char* fragment;  // of the message
};

// Splices the component in as raw JSON text, so the caller must pass one complete object. It lands
// in the first child, which is why the expected message for an unknown type speaks of
// children[0].components[0].
std::string heroWith(const std::string& component) {
    return R"({"children": [{"name": "Body", "components": [)" + component + "]}]}";
}

// Each name becomes part of a test name, so it must be unique and made only of letters and digits.
// Each row should break one thing only, because the packer throws a single error and a second
// fault could be the one it reports.
const BadTree badTrees[] = {
    // The tree's shape.
    {"NoScripts", [](const PackFixture& f) { f.remove("Lua"); }, "Lua", "is missing"},
    {"ScriptsInLowerCase",
     [](const PackFixture& f) {
         // The whole directory goes first. On a file system that ignores case, writing
         // lua/Init.lua beside an existing Lua/ would land in that directory and keep its
         // spelling.
         f.remove("Lua");
         f.put("lua/Init.lua", "return 1");
     },
     "Lua", "there is lua/, but the name is Lua"},
    {"NoScriptAtAll",
     [](const PackFixture& f) {
         // Removing Lua/ and writing a hidden file into it leaves a directory that exists but has
         // no script. That separates this case from NoScripts, where the directory itself is
         // missing.
         f.remove("Lua");
         f.put("Lua/.keep", "");
     },
     "Lua", "holds no .lua scripts"},
    {"NotAScriptUnderLua", [](const PackFixture& f) { f.put("Lua/notes.md", "# notes"); }, "Lua/notes.md", "is not a Lua script"},
    {"ScriptsAlikeButForCase", [](const PackFixture& f) { f.put("Lua/init.lua", "return 2"); }, "Lua/init.lua",
     "same lower-case path as Lua/Init.lua"},
    {"UnknownKindOfFile", [](const PackFixture& f) { f.put("UI/Login/notes.doc", "?"); }, "UI/Login/notes.doc",
     "of no kind the packer knows"},
    {"TwoFilesOneAssetName", [](const PackFixture& f) { f.put("UI/Login/strings.json", "{}"); }, "UI/Login/strings.json",
     "would be the asset \"strings\", and so would UI/Login/Strings.txt"},
    {"DirectoriesAlikeButForCase", [](const PackFixture& f) { f.put("ui/login/extra.txt", "x"); }, "ui/login",
     "and so would UI/Login"},
    {"AssetDirectoryNamedLikeTheScriptBundle", [](const PackFixture& f) { f.put("lgame/a.txt", "x"); }, "lgame",
     "which is the name of the script bundle made of Lua/"},
    {"UnknownFileAtTheTop", [](const PackFixture& f) { f.put("README.md", "read me"); }, "README.md",
     "is no file the top of a source tree holds"},
    {"MissingVersionFile", [](const PackFixture& f) { f.remove("version.txt"); }, "version.txt", "is missing"},
    {"AtlasWithoutImage", [](const PackFixture& f) { f.remove("uiatlas/Common/Common.jpg"); }, "uiatlas/Common/atlas.json",
     "no .png or .jpg image"},
    {"AtlasWithAnotherFile", [](const PackFixture& f) { f.put("uiatlas/Common/extra.txt", "x"); }, "uiatlas/Common/extra.txt",
     "holds only atlas.json and one"},
    {"AtlasInsideAnAtlas",
     [](const PackFixture& f) {
         // The inner atlas is sound in itself, with a 1 by 1 sprite inside a 2 by 2 image, so its
         // place inside another atlas is the only thing left to refuse.
         f.put("uiatlas/Common/Icons/atlas.json", R"({"sprites": {"a": [0, 0, 1, 1]}})");
         f.put("uiatlas/Common/Icons/Icons.jpg", jpeg(2, 2));
     },
     "uiatlas/Common/Icons", "is an atlas inside the atlas uiatlas/Common"},
    // The dependency file.
    {"DependencyOnAMissingBundle", [](const PackFixture& f) { f.put("dependencies.json", R"({"UI/Login": ["UI/Missing"]})"); },
     "dependencies.json", "\"UI/Missing\" (a dependency of \"UI/Login\") is no asset bundle"},
    {"DependenciesOfAMissingBundle", [](const PackFixture& f) { f.put("dependencies.json", R"({"Nowhere": []})"); },
     "dependencies.json", "\"Nowhere\" is no asset bundle"},
    {"DependencyFileNotJson", [](const PackFixture& f) { f.put("dependencies.json", "{\"UI/Login\": [\"music\"]"); },
     "dependencies.json", "is not valid JSON"},
    {"DependencyNotAString", [](const PackFixture& f) { f.put("dependencies.json", R"({"UI/Login": [7]})"); },
     "dependencies.json", "lists a dependency that is not a directory name"},
    // Scripts.
    {"ScriptNotUtf8", [](const PackFixture& f) { f.put("Lua/Init.lua", "-- fine\nreturn '\xC3\x28'\n"); }, "Lua/Init.lua",
     "line 2 is not valid UTF-8"},
    {"ScriptWithByteOrderMark", [](const PackFixture& f) { f.put("Lua/Init.lua", "\xEF\xBB\xBFreturn 1\n"); }, "Lua/Init.lua",
     "byte-order mark"},
    {"ScriptThatDoesNotCompile", [](const PackFixture& f) { f.put("Lua/UI/Login/LoginWin.lua", "local t = {\n\nreturn t\n"); },
     "Lua/UI/Login/LoginWin.lua", "does not compile: line 3:"},
    // Descriptions.
    {"UIPackageNotXml", [](const PackFixture& f) { f.put("UI/Login/Login.uipackage", "package bytes"); },
     "UI/Login/Login.uipackage", "UI package description"},
    {"UIPackageNamedOtherwise", [](const PackFixture& f) { f.put("UI/Login/Login.uipackage", "<package name=\"Other\"/>"); },
     "UI/Login/Login.uipackage", "names the package \"Other\"; the file names it \"Login\""},
    {"UIPackageImageWithoutItsFile",
     [](const PackFixture& f) { f.put("UI/Login/Login.uipackage", "<package name=\"Login\"><image name=\"a\" texture=\"gone\"/></package>"); },
     "UI/Login/Login.uipackage", "texture=\"gone\" is no asset beside the package"},
    {"MaterialNotJson", [](const PackFixture& f) { f.put("UI/Login/skin.mat", "{ shader: 1 }"); }, "UI/Login/skin.mat",
     "is not valid JSON: parse error at line 1"},
    {"MaterialWithUnknownMember", [](const PackFixture& f) { f.put("UI/Login/skin.mat", R"({"colour": "red"})"); },
     "UI/Login/skin.mat", "colour is not a member this description knows (shader, renderQueue)"},
    {"MaterialQueueNotANumber", [](const PackFixture& f) { f.put("UI/Login/skin.mat", R"({"renderQueue": "late"})"); },
     "UI/Login/skin.mat", "renderQueue must be a whole number"},
    {"TemplateWithWrongVector", [](const PackFixture& f) { f.put("UI/Login/Hero.template", R"({"scale": [1, 2]})"); },
     "UI/Login/Hero.template", "scale must be an array of 3 numbers"},
    {"TemplateChildWithoutName", [](const PackFixture& f) { f.put("UI/Login/Hero.template", R"({"children": [{}]})"); },
     "UI/Login/Hero.template", "children[0].name must name the child"},
    {"TemplateWithUnknownComponent",
     [](const PackFixture& f) { f.put("UI/Login/Hero.template", heroWith(R"({"type": "Light"})")); }, "UI/Login/Hero.template",
     "children[0].components[0].type \"Light\" is no component type the packer writes"},
    {"TemplateWithMissingMaterial",
     [](const PackFixture& f) { f.put("UI/Login/Hero.template", heroWith(R"({"type": "Renderer", "material": "gold"})")); },
     "UI/Login/Hero.template", "names \"gold\", which is no .mat file of this directory (it has skin)"},
    {"AtlasSpriteOutsideTheImage",
     [](const PackFixture& f) { f.put("uiatlas/Common/atlas.json", R"({"sprites": {"wide": [0, 0, 9, 4]}})"); },
     "uiatlas/Common/atlas.json", "wide"},
    {"AtlasWithoutSprites", [](const PackFixture& f) { f.put("uiatlas/Common/atlas.json", R"({"sprites": {}})"); },
     "uiatlas/Common/atlas.json", "sprites must be an object"},
    // Media and copied files.
    {"ImageThatIsNoImage", [](const PackFixture& f) { f.put("UI/Login/LoginPanel.jpg", "not a picture"); },
     "UI/Login/LoginPanel.jpg", "loginpanel"},
    {"SoundThatIsNoSound", [](const PackFixture& f) { f.put("music/common_button.wav", "RIFF...."); }, "music/common_button.wav",
     "common_button"},
    {"VideoWithoutMovieHeader", [](const PackFixture& f) { f.put("video/Intro.mp4", box("ftyp", "isom")); }, "video/Intro.mp4",
     "no movie box"},
    {"MalformedVersion", [](const PackFixture& f) { f.put("version.txt", "1.x"); }, "version.txt",
     "is no version of the form major.minor.patch"},
    {"BlankStage", [](const PackFixture& f) { f.put("stage", " \n"); }, "stage", "names no stage"},
    {"ConfigNotAnObjectOfStages", [](const PackFixture& f) { f.put("config.json", R"({"Develop": "http://x"})"); }, "config.json",
     "one object of settings per stage"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadTree.
// Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const BadTree& tree, std::ostream* out) { *out << tree.name; }

// PackFixture already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class BadSourceTree : public PackFixture, public testing::WithParamInterface<BadTree> {};

// Packs the sound tree, records the output, spoils the tree and packs again to the same place. An
// exception of another type is not caught here and fails the test.
TEST_P(BadSourceTree, IsRefusedNamingTheFileAndLeavesTheEarlierOutputAlone) {
    // Must come before spoil, while the tree is still valid, so that there is an earlier output to
    // protect.
    pack();
    const auto before = snapshot(out());
    GetParam().spoil(*this);
    try {
        pack();
        // FAIL returns from the test body, so after an unexpected success the comparisons below do
        // not run.
        FAIL() << "the pack succeeded";
    } catch (const PackError& e) {
        EXPECT_EQ(e.file(), GetParam().file);
        EXPECT_THAT(e.what(), HasSubstr(GetParam().fragment));
        EXPECT_THAT(e.what(), testing::StartsWith(std::string(GetParam().file) + ": "));
    }
    // The snapshots hold paths and bytes, so an added, missing or altered file in the old output
    // shows up here.
    EXPECT_EQ(snapshot(out()), before);
    // topEntries sorts its names, which lets ElementsAre check them in order. A staging directory
    // left in the temporary directory would appear as a third name.
    EXPECT_THAT(topEntries(), ElementsAre("out", "src"));
}

// Here no pack has run before, so a refused pack must not even create the output directory: src
// stays the only entry.
TEST_P(BadSourceTree, LeavesNoOutputWhenThereWasNone) {
    GetParam().spoil(*this);
    EXPECT_THROW(pack(), PackError);
    EXPECT_THAT(topEntries(), ElementsAre("src"));
}

// The generator turns a row's name into the last part of the test name, as in
// Cases/BadSourceTree.LeavesNoOutputWhenThereWasNone/NoScripts, so one case can be picked with a
// filter.
INSTANTIATE_TEST_SUITE_P(Cases, BadSourceTree, testing::ValuesIn(badTrees),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Where the output goes ----------------------------------------------------

class BadOutput : public PackFixture {};

// The source tree is valid here, so the refusal comes from the output alone: one file that no pack
// wrote is enough to keep the directory from being replaced.
TEST_F(BadOutput, ADirectoryHoldingOtherFilesIsNeverReplaced) {
    // Written through dir because put would place the file under src/.
    dir.write("out/notes.txt", "mine");
    try {
        pack();
        FAIL() << "the pack succeeded";
    } catch (const PackError& e) {
        EXPECT_THAT(e.what(), HasSubstr("holds notes.txt, which no pack made"));
    }
    EXPECT_EQ(testing_support::TempDir::read(out() / "notes.txt"), "mine");
    EXPECT_THAT(topEntries(), ElementsAre("out", "src"));
}

// The counterpart of the case above: a directory that exists but holds nothing is accepted as a
// target.
TEST_F(BadOutput, AnEmptyDirectoryIsFilled) {
    std::filesystem::create_directory(out());
    pack();
    EXPECT_TRUE(std::filesystem::exists(out() / "version.txt"));
}

// The target path is taken by a regular file, which must keep its content when the pack is
// refused.
TEST_F(BadOutput, AFileIsNeverReplaced) {
    dir.write("out", "a file");
    EXPECT_THROW(pack(), PackError);
    EXPECT_EQ(testing_support::TempDir::read(out()), "a file");
}

// Tries the source directory itself, a directory inside it, and a path that reaches the inside by
// way of "..", since src/../src/Bundles is src/Bundles.
TEST_F(BadOutput, TheSourceTreeItselfIsRefused) {
    for (const auto& target : {src(), src() / "app", src() / ".." / "src" / "Bundles"}) {
        // Calls the packer directly because the fixture's pack() always writes to out().
        EXPECT_THROW(BundlePacker::pack(src(), target, {}), PackError) << target;
    }
    // The refusal must also leave no directory behind at the target inside the tree.
    EXPECT_FALSE(std::filesystem::exists(src() / "app"));
}

// Platform names are matched with their case: "android" differs from the accepted "Android" only
// in its first letter.
TEST_F(BadOutput, AnUnknownPlatformIsRefused) {
    BundlePacker::Options options;
    options.platform = "android";
    try {
        pack(options);
        FAIL() << "the pack succeeded";
    } catch (const PackError& e) {
        EXPECT_THAT(e.what(), HasSubstr("\"android\" is no platform to pack for (Android, iOS, MacOS, Windows)"));
    }
    EXPECT_THAT(topEntries(), ElementsAre("src"));
}

}  // namespace
}  // namespace pack_test
