// FileListTest — the "files.txt" a pack writes into its output: a line of
// MD5, size and path for each file the pack wrote, sorted by path, but
// never the list itself nor the gate configuration; and an output that
// holds a list is still an earlier pack's, which the next pack replaces.
#include "PackFixture.h"

#include <sstream>
#include <string>

namespace pack_test {
namespace {

class PackedFileList : public PackFixture {};

TEST_F(PackedFileList, NamesEveryPackedFileButItselfAndTheGateConfiguration) {
    pack();
    auto files = snapshot(out());
    ASSERT_TRUE(files.contains("config.json")) << "the fixture's gate configuration is copied";
    ASSERT_TRUE(files.contains("files.txt"));
    const std::string list = files.at("files.txt");
    files.erase("files.txt");
    files.erase("config.json");
    ASSERT_GT(files.size(), 3u);

    std::istringstream lines(list);
    std::string md5Text, path;
    std::uint64_t size = 0;
    std::string previous;
    std::size_t listed = 0;
    while (lines >> md5Text >> size >> path) {
        SCOPED_TRACE(path);
        EXPECT_LT(previous, path) << "sorted by path, each once";
        previous = path;
        ASSERT_TRUE(files.contains(path)) << "a file the pack did not write";
        EXPECT_EQ(md5Text, md5(files.at(path)));
        EXPECT_EQ(size, files.at(path).size());
        ++listed;
    }
    EXPECT_EQ(listed, files.size()) << list;
    EXPECT_TRUE(list.ends_with('\n'));
}

TEST_F(PackedFileList, AnOutputWithItsListIsReplacedByTheNextPack) {
    pack();
    put("version.txt", "9.9.9");
    EXPECT_NO_THROW(pack());
    EXPECT_NE(testing_support::TempDir::read(out() / "files.txt").find(md5("9.9.9") + " 5 version.txt\n"), std::string::npos);
}

}  // namespace
}  // namespace pack_test
