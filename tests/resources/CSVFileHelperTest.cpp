// CSVFileHelperTest — the written file byte for byte, the plain comma split
// on reading, and the failures of malformed files and tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "resources/CSVFileHelper.h"
#include "support/TempDir.h"

using KSFramework::CSVFileHelper;
using Table = KSFramework::CSVFileHelper::Table;
using testing_support::TempDir;

namespace {

// The UTF-8 byte-order mark. Expected output starts with these three bytes, and some inputs carry
// them to show that the reader strips them from the first column name.
const std::string kBom = "\xEF\xBB\xBF";

// Columns go in before rows because AddRow checks a row's length against the columns already
// present and throws std::invalid_argument on a mismatch.
Table makeTable(const std::vector<std::string>& columns, const std::vector<Table::Row>& rows) {
    Table t;
    for (const auto& c : columns) t.AddColumn(c);
    for (const auto& r : rows) t.AddRow(r);
    return t;
}

class CSVFile : public testing::Test {
protected:
    // Nothing in the fixture creates "out", so the first save in a test also depends on SaveCSV
    // making the directory. Later saves in the same test replace the same file.
    std::string saved(const Table& t) {
        auto path = dir.path() / "out" / "table.csv";
        CSVFileHelper::SaveCSV(t, path.string());
        return TempDir::read(path);
    }
    Table opened(const std::string& bytes) { return CSVFileHelper::OpenCSV(dir.write("in.csv", bytes).string()); }

    // GoogleTest builds a new fixture object for each test, so files from one test are not visible
    // to the next.
    TempDir dir;
};

TEST_F(CSVFile, WritesBomHeaderAndQuotedCells) {
    struct Case {
        const char* cell;
        const char* written;
    };
    // A comma, a quote, a line feed or a carriage return puts the cell in quotes, and inner quotes
    // are doubled. A lone quote therefore becomes four characters: opening quote, doubled pair,
    // closing quote. Empty and non-ASCII cells stay bare.
    const Case cases[] = {
        {"plain", "plain"},
        {"", ""},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\"", "\"\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\rhere", "\"cr\rhere\""},
        {"名字", "名字"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(saved(makeTable({"id", "text"}, {{"1", c.cell}})), kBom + "id,text\n1," + c.written + "\n");
    }
    // 3 bytes of mark, 8 for the header with its line feed, 2 for "1,", 5 for the quoted cell and
    // 1 for the last line feed make 19.
    EXPECT_EQ(saved(makeTable({"id", "text"}, {{"1", "a,b"}})).size(), kBom.size() + 8 + 2 + 5 + 1)
        << "a,b takes five characters";
}

TEST_F(CSVFile, WritesRowsInOrderAndHeaderOnlyTables) {
    // The keys are in descending order, so a writer that sorted by the first column would fail
    // here.
    EXPECT_EQ(saved(makeTable({"k", "v"}, {{"b", "2"}, {"a", "1"}})), kBom + "k,v\nb,2\na,1\n");
    EXPECT_EQ(saved(makeTable({"k", "v"}, {})), kBom + "k,v\n");
}

TEST_F(CSVFile, QuotesColumnNamesThatWouldBreakTheHeader) {
    EXPECT_EQ(saved(makeTable({"plain", "x,y", "q\""}, {})), kBom + "plain,\"x,y\",\"q\"\"\"\n");
}

TEST_F(CSVFile, CreatesTheDirectoryAndReplacesAnOldFile) {
    auto path = dir.path() / "a" / "b" / "t.csv";
    CSVFileHelper::SaveCSV(makeTable({"x"}, {{"old"}, {"rows"}}), path.string());
    // The second table is shorter than the first, so a save that did not truncate the file would
    // leave part of the old rows behind.
    CSVFileHelper::SaveCSV(makeTable({"x"}, {{"new"}}), path.string());
    EXPECT_EQ(TempDir::read(path), kBom + "x\nnew\n");

    // A bare file name lies in the working directory, which exists.
    const auto cwd = std::filesystem::current_path();
    // The working directory belongs to the whole process, so it is put back right after the save,
    // before the result is checked.
    std::filesystem::current_path(dir.path());
    CSVFileHelper::SaveCSV(makeTable({"x"}, {{"here"}}), "bare.csv");
    std::filesystem::current_path(cwd);
    EXPECT_EQ(TempDir::read(dir.path() / "bare.csv"), kBom + "x\nhere\n");
}

TEST_F(CSVFile, RoundTripIsExactForCellsWithoutSpecialCharacters) {
    // The cells hold no comma, quote or line break, since the reader does not undo quoting. Key 2
    // precedes key 1 because Rows() must keep file order even though OpenCSV sorts the view.
    Table t = makeTable({"id", "name", "note"}, {{"2", "剑", ""}, {"1", "shield", "x y"}});
    auto path = (dir.path() / "t.csv").string();
    CSVFileHelper::SaveCSV(t, path);
    Table back = CSVFileHelper::OpenCSV(path);
    EXPECT_EQ(back.Columns(), t.Columns());
    EXPECT_EQ(back.Rows(), t.Rows());
}

TEST_F(CSVFile, ReadingSplitsAtEveryCommaAndDropsExtraFields) {
    // The reader gives quotes no meaning: 1,"a,b" splits into 1, "a and b", and the third field is
    // dropped because there are two columns. The doubled quotes of the second row come back
    // unchanged.
    Table t = opened(kBom + "id,text\n1,\"a,b\"\n2,\"say \"\"hi\"\"\",extra\n");
    EXPECT_EQ(t.Columns(), (std::vector<std::string>{"id", "text"}));
    EXPECT_EQ(t.Rows(), (std::vector<Table::Row>{{"1", "\"a"}, {"2", "\"say \"\"hi\"\"\""}}));
}

TEST_F(CSVFile, ReadsAnyLineEndWithOrWithoutBom) {
    const std::vector<Table::Row> rows = {{"1", "one"}, {"2", "two"}};
    // These are CRLF, lone CR, LF after a mark, and mixed ends without a final one. A final line
    // end must not yield another line, because its single empty field would be too short for two
    // columns.
    for (const std::string& text : {std::string("k,v\r\n1,one\r\n2,two\r\n"), std::string("k,v\r1,one\r2,two"),
                                    kBom + "k,v\n1,one\n2,two\n", std::string("k,v\n1,one\r\n2,two")}) {
        SCOPED_TRACE(text);
        Table t = opened(text);
        EXPECT_EQ(t.Columns(), (std::vector<std::string>{"k", "v"}));
        EXPECT_EQ(t.Rows(), rows);
    }
}

TEST_F(CSVFile, SortsTheViewByTheFirstColumnOnlyWhenRowsWereRead) {
    Table t = opened("name,score\ncarol,1\nalice,3\nbob,2\nalice,0\n");
    EXPECT_EQ(t.Sort(), "name asc");
    // The view holds row indexes: alice (1), alice (3), bob (2), carol (0). Equal names keep their
    // file order, so 1 stays before 3.
    EXPECT_EQ(t.DefaultView(), (std::vector<std::size_t>{1, 3, 2, 0}));
    EXPECT_EQ(t.Rows()[0][0], "carol") << "rows stay in file order";

    Table headerOnly = opened("name,score\n");
    EXPECT_EQ(headerOnly.Columns(), (std::vector<std::string>{"name", "score"}));
    EXPECT_TRUE(headerOnly.Rows().empty());
    EXPECT_EQ(headerOnly.Sort(), "");

    Table empty = opened("");
    EXPECT_TRUE(empty.Columns().empty());
}

TEST_F(CSVFile, ReadingFailsOnShortLinesDuplicateNamesAndUnsortableNames) {
    struct Case {
        const char* name;
        std::string text;
        bool outOfRange;  // else invalid_argument
    };
    // Short lines fail while fields are matched to columns. The last three cases fail in the sort
    // on the first column: the sort expression is trimmed, so " a" is looked up as "a", which does
    // not exist.
    const Case cases[] = {
        {"short line", "a,b\n1,2\n3\n", true},
        {"empty line", "a,b\n1,2\n\n3,4\n", true},
        {"duplicate column", "a,b,a\n1,2,3\n", false},
        {"empty first name", ",b\n1,2\n", false},
        {"padded first name", " a,b\n1,2\n", false},
        {"unclosed bracket", "[a,b\n1,2\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Neither exception type derives from the other, so a failure of the wrong kind is not
        // accepted.
        if (c.outOfRange) EXPECT_THROW(opened(c.text), std::out_of_range);
        else EXPECT_THROW(opened(c.text), std::invalid_argument);
    }
    // An empty line is a single empty field, which fills a one-column table.
    EXPECT_EQ(opened("a\n1\n\n2\n").Rows(), (std::vector<Table::Row>{{"1"}, {""}, {"2"}}));
    // Unsortable names do no harm without rows.
    EXPECT_EQ(opened(" a,b\n").Columns()[0], " a");
}

TEST_F(CSVFile, MissingFileIsAnError) {
    EXPECT_THROW(CSVFileHelper::OpenCSV((dir.path() / "nope.csv").string()), std::filesystem::filesystem_error);
}

TEST(CSVTable, SortExpressionsAndRowShape) {
    Table t = makeTable({"id", "Name"}, {{"2", "b"}, {"1", "c"}, {"3", "a"}});
    // A name may stand in brackets and the direction may be upper case. Descending names are c
    // (1), b (0), a (2).
    t.SetSort("[Name] DESC");
    EXPECT_EQ(t.DefaultView(), (std::vector<std::size_t>{1, 0, 2}));
    // Outer blanks are ignored and a missing direction means ascending: ids 1, 2, 3 lie in rows 1,
    // 0, 2.
    t.SetSort("  id  ");
    EXPECT_EQ(t.DefaultView(), (std::vector<std::size_t>{1, 0, 2}));
    EXPECT_THROW(t.SetSort("name asc"), std::invalid_argument) << "names are exact";
    EXPECT_EQ(t.Sort(), "  id  ") << "a failed sort keeps the old one";
    // An empty expression removes the sort, so the view returns to row order.
    t.SetSort("");
    EXPECT_EQ(t.DefaultView(), (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_THROW(t.AddRow({"only one"}), std::invalid_argument);
    EXPECT_THROW(t.AddColumn("id"), std::invalid_argument);
}

}  // namespace
