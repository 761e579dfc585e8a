// CSVFileHelper — writes a table to a comma-separated UTF-8 file and reads
// such a file back.
//
// Writing quotes a cell (doubling its quotes) when it holds a comma, a quote,
// CR or LF, so the file is standard CSV.  Reading is deliberately plain: each
// line is split at every comma, quotes and all, which reads back exactly the
// files whose cells hold none of those characters.  Host-side only.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace KSFramework {

class CSVFileHelper {
public:
    // Named columns and rows of text cells, one cell per column.
    class Table {
    public:
        using Row = std::vector<std::string>;

        // Adds a column; a name already taken throws std::invalid_argument.
        void AddColumn(const std::string& name);
        // Adds a row of exactly one cell per column (else
        // std::invalid_argument).
        void AddRow(Row cells);

        const std::vector<std::string>& Columns() const { return columns_; }
        const std::vector<Row>& Rows() const { return rows_; }

        // The default view's order: "" (file order) or "<column> asc" /
        // "<column> desc", the name optionally in [brackets].  An expression
        // naming no column throws std::invalid_argument.
        void SetSort(const std::string& expression);
        const std::string& Sort() const { return sort_; }
        // Row indices in the default view's order (stable; rows themselves
        // stay in the order added).
        std::vector<std::size_t> DefaultView() const;

    private:
        std::vector<std::string> columns_;
        std::vector<Row> rows_;
        std::string sort_;
        std::size_t sortColumn_ = 0;
        bool descending_ = false;
    };

    CSVFileHelper() = delete;

    // Writes `dt` to `fullPath` (its directory created), with a UTF-8
    // byte-order mark and "\n" line ends; the file is replaced whole.
    static void SaveCSV(const Table& dt, const std::string& fullPath);
    // Reads the file at `filePath`.  The first line names the columns; each
    // further line is a row of its first (column count) fields.  A line with
    // fewer fields throws std::out_of_range.  With at least one row, the
    // view is sorted by the first column, ascending.
    static Table OpenCSV(const std::string& filePath);
};

}  // namespace KSFramework
