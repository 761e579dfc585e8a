// ScriptFilesTest — editor script files found by lower-case paths whatever
// the case they are written in, as files come, change case and go.
#include <gtest/gtest.h>

#include <filesystem>

#include "resources/ScriptFiles.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using KSFramework::ScriptFiles;
using testing_support::TempDir;

TEST(ScriptFiles, FindsFilesByFoldedPathAndRefreshesWhenALookupMisses) {
    TempDir root;
    ScriptFiles files;
    const fs::path hotUpdate = root.write("HotUpdate/HotUpdate.lua", "return {}");
    EXPECT_EQ(files.find(root.path(), "hotupdate/hotupdate.lua"), hotUpdate);
    EXPECT_EQ(files.find(root.path(), "hotupdate/missing.lua"), std::nullopt);

    // Added after the index was made: the miss makes it again.
    const fs::path network = root.write("Net/Network.lua", "return {}");
    EXPECT_EQ(files.find(root.path(), "net/network.lua"), network);

    // Renamed to another case, then removed.
    const fs::path renamed = root.path() / "Net" / "NETWORK.lua";
    fs::rename(network, renamed);
    EXPECT_EQ(files.find(root.path(), "net/network.lua"), renamed);
    fs::remove(renamed);
    EXPECT_EQ(files.find(root.path(), "net/network.lua"), std::nullopt);

    // The exact spelling wins over another one; a directory is no script.
    const fs::path exact = root.write("hotupdate/hotupdate.lua", "return {}");
    EXPECT_EQ(files.find(root.path(), "hotupdate/hotupdate.lua"), exact);
    fs::create_directories(root.path() / "Dir.lua");
    EXPECT_EQ(files.find(root.path(), "dir.lua"), std::nullopt);
}

TEST(ScriptFiles, ATreeOfAnotherRootIsIndexedAfresh) {
    TempDir first, second;
    ScriptFiles files;
    const fs::path a = first.write("UI/Main.lua", "");
    const fs::path b = second.write("Ui/MAIN.lua", "");
    EXPECT_EQ(files.find(first.path(), "ui/main.lua"), a);
    EXPECT_EQ(files.find(second.path(), "ui/main.lua"), b);
    EXPECT_EQ(files.find(first.path(), "ui/main.lua"), a);
}

}  // namespace
