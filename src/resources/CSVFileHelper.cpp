// CSVFileHelper — comma-separated files to and from tables (see CSVFileHelper.h).
#include "resources/CSVFileHelper.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "util/Util.h"

namespace KSFramework {

namespace {

// Reads and writes comma-separated files through a table of text cells. Saving writes the column
// names and then the rows as lines behind a byte order mark; opening splits the text into lines
// and fields and fills a table, columns first. Sorting moves no rows: SetSort records a column and
// a direction, and DefaultView works out an order of row indices from them.
std::string trim(const std::string& s) {
    const char* space = " \t\r\n";
    std::size_t first = s.find_first_not_of(space);
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

// Whether `s` ends with `suffix`, ignoring ASCII case.
bool endsWithWord(const std::string& s, const std::string& suffix) {
    if (s.size() < suffix.size()) return false;
    // Only the letters of s are lowered, so suffix must be given in lower case.
    return std::equal(suffix.begin(), suffix.end(), s.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b); });
}

// A cell as the file holds it: quotes doubled, and the whole quoted when it
// holds a separator, a quote or a line break.
void appendCell(std::string& out, const std::string& cell) {
    std::string text;
    for (char c : cell) {
        // Quotes are doubled before the test for quoting, which still finds them: 5" x 3 is
        // written as "5"" x 3".
        if (c == '"') text += '"';
        text += c;
    }
    if (text.find_first_of(",\"\r\n") != std::string::npos) {
        out += '"';
        out += text;
        out += '"';
    } else {
        out += text;
    }
}

void appendLine(std::string& out, const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) out += ',';
        appendCell(out, cells[i]);
    }
    out += '\n';
}

// Lines ended by CR, LF or CR LF; a final line needs no terminator.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        // CR LF counts as one break; without this skip an empty line would follow each such line.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // Text that ends in a break leaves start at the end, so no empty last line is added.
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

std::vector<std::string> splitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
        fields.push_back(line.substr(start, comma - start));
    // What follows the last comma is a field even when empty: "a,,b" gives three fields, "a," two
    // and an empty line one.
    fields.push_back(line.substr(start));
    return fields;
}

}  // namespace

void CSVFileHelper::Table::AddColumn(const std::string& name) {
    // Names are compared exactly, case included. A header that repeats a name therefore makes
    // OpenCSV throw.
    if (std::find(columns_.begin(), columns_.end(), name) != columns_.end())
        throw std::invalid_argument("a column named '" + name + "' already belongs to the table");
    // AddRow checks a row against the columns present at that time, so a later column would leave
    // earlier rows one cell short.
    if (!rows_.empty()) throw std::logic_error("columns must be added before rows");
    columns_.push_back(name);
}

void CSVFileHelper::Table::AddRow(Row cells) {
    if (cells.size() != columns_.size())
        throw std::invalid_argument("a row has " + std::to_string(cells.size()) + " cells but the table has " +
                                    std::to_string(columns_.size()) + " columns");
    rows_.push_back(std::move(cells));
}

void CSVFileHelper::Table::SetSort(const std::string& expression) {
    std::string name = trim(expression);
    if (name.empty()) {
        sort_.clear();
        return;
    }
    bool descending = false;
    // The space in the suffix keeps a column named just "Desc" from being taken for a direction.
    // "Price DESC" gives the name Price, descending.
    if (endsWithWord(name, " asc")) {
        name = trim(name.substr(0, name.size() - 4));
    } else if (endsWithWord(name, " desc")) {
        name = trim(name.substr(0, name.size() - 5));
        descending = true;
    }
    // Brackets shield a name that looks like a direction: "[Total desc]" ends in "]", so nothing
    // is cut off above and the column is "Total desc".
    if (name.starts_with("[")) {
        if (!name.ends_with("]") || name.size() < 2)
            throw std::invalid_argument("sort expression '" + expression + "' has an unclosed '['");
        name = name.substr(1, name.size() - 2);
    }
    auto column = std::find(columns_.begin(), columns_.end(), name);
    if (column == columns_.end())
        throw std::invalid_argument("sort expression '" + expression + "' names no column of the table");
    // Set only after the checks have passed, so a call that throws leaves the earlier sort in
    // force.
    sort_ = expression;
    sortColumn_ = static_cast<std::size_t>(column - columns_.begin());
    descending_ = descending;
}

std::vector<std::size_t> CSVFileHelper::Table::DefaultView() const {
    std::vector<std::size_t> order(rows_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    if (sort_.empty()) return order;
    // Cells compare as text, so "10" comes before "9". Descending swaps the operands rather than
    // reversing the result, which keeps equal cells in row order both ways.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const std::string& x = rows_[a][sortColumn_];
        const std::string& y = rows_[b][sortColumn_];
        return descending_ ? y < x : x < y;
    });
    return order;
}

void CSVFileHelper::SaveCSV(const Table& dt, const std::string& fullPath) {
    // Column names take the same quoting as cells: a name holding a comma,
    // quote or line break would otherwise shift every column after it.
    std::string text = "\xEF\xBB\xBF";
    appendLine(text, dt.Columns());
    for (const Table::Row& row : dt.Rows()) appendLine(text, row);

    // A bare file name lies in the working directory.
    std::filesystem::path path(fullPath);
    if (!path.has_parent_path()) path = std::filesystem::path(".") / path;
    Util::WriteFile(path.string(), base::Bytes(text.begin(), text.end()), false);
}

CSVFileHelper::Table CSVFileHelper::OpenCSV(const std::string& filePath) {
    const std::vector<std::string> lines = splitLines(Util::GetFileText(filePath));
    Table table;
    // An empty file gives a table without columns; lines[0] below needs at least one line.
    if (lines.empty()) return table;
    for (const std::string& name : splitFields(lines[0])) table.AddColumn(name);

    const std::size_t columns = table.Columns().size();
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> fields = splitFields(lines[i]);
        // Short lines throw, and the resize below drops surplus fields: under a two-column header,
        // "1,2,3" keeps 1 and 2. A blank line is one empty field, so it throws when there are two
        // or more columns.
        if (fields.size() < columns)
            throw std::out_of_range("OpenCSV: line " + std::to_string(i + 1) + " of '" + filePath + "' has " +
                                    std::to_string(fields.size()) + " fields; the header has " +
                                    std::to_string(columns) + " columns");
        fields.resize(columns);
        table.AddRow(std::move(fields));
    }
    // A file with only a header returns a table with no sort set.
    if (!table.Rows().empty()) table.SetSort(table.Columns()[0] + " asc");
    return table;
}

}  // namespace KSFramework
