#pragma once
// The level checker's summary: one row per level, written by each level's
// process as one line of its output and gathered by the parent into a table
// (plain text or Markdown).
#include <string>
#include <utility>
#include <vector>

namespace kestova_tools {

struct TableRow {
    int level = 0;
    std::string teaches;
    float finish = -1.0f;  // the intended finish time; < 0: it did not finish
    float window = -1.0f;  // the tightest press window; < 0: not measured; > 1e8: a press is not needed
    // Each no-skill strategy and wrong build (its name quoted): its name, its result.
    std::vector<std::pair<std::string, std::string>> runs;
    int failures = 0;
};

// The row as one line of a level's output.
std::string TableRowLine(const TableRow& row);
// Takes the row lines out of `text` into `rows`; returns the rest of the text.
std::string TakeTableRows(const std::string& text, std::vector<TableRow>& rows);
std::string FormatTable(const std::vector<TableRow>& rows, bool markdown);

}  // namespace kestova_tools
