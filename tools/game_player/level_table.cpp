/*
 * Carries a level's result between processes as one marked line of text, then lays the gathered
 * rows out for reading. TableRowLine writes fields split by tabs, with the runs packed into the
 * last field as alternating names and results; TakeTableRows undoes this and hands back the lines
 * that are not rows. The two must agree on the mark, the field order and the separators.
 * FormatTable works only on the parsed rows.
 */
#include "game_player/level_table.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace kestova_tools {

namespace {

constexpr const char* kRowMark = "#level-row\t";
constexpr char kField = '\t';
constexpr char kPair = '\x1f';

// Tabs and the pair mark cannot appear inside a field; nor can line ends.
std::string Clean(std::string text) {
    // Each separator becomes a space, so free text cannot shift the fields when the line is split
    // again.
    std::replace_if(text.begin(), text.end(), [](char c) { return c == kField || c == kPair || c == '\n'; }, ' ');
    return text;
}

std::vector<std::string> Split(const std::string& text, char mark) {
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, mark)) out.push_back(part);
    // getline yields nothing after a final mark, so the empty last piece is added by hand: "a"
    // plus a mark gives two pieces. A row with no runs ends in a tab and needs this to reach six
    // fields.
    if (!text.empty() && text.back() == mark) out.emplace_back();
    return out;
}

std::string Seconds(float s) {
    if (s < 0.0f) return "-";
    // Also keeps the number within the buffer: at most 100000000.00 s, 14 characters and the
    // terminator.
    if (s > 1e8f) return "unbounded";
    char text[16];
    std::snprintf(text, sizeof text, "%.2f s", s);
    return text;
}

}  // namespace

std::string TableRowLine(const TableRow& row) {
    std::string line = kRowMark + std::to_string(row.level) + kField + Clean(row.teaches) + kField;
    char numbers[64];
    std::snprintf(numbers, sizeof numbers, "%.3f%c%.3f%c%d%c", row.finish, kField, row.window, kField, row.failures,
                  kField);
    line += numbers;
    for (std::size_t i = 0; i < row.runs.size(); ++i)
        line += (i ? std::string(1, kPair) : std::string()) + Clean(row.runs[i].first) + kPair + Clean(row.runs[i].second);
    return line;
}

std::string TakeTableRows(const std::string& text, std::vector<TableRow>& rows) {
    std::string rest, line;
    std::istringstream in(text);
    const std::string mark = kRowMark;
    while (std::getline(in, line)) {
        if (line.compare(0, mark.size(), mark) != 0) {
            // Other output keeps its order, and each line gets a newline, even a last one that had
            // none.
            rest += line + "\n";
            continue;
        }
        const std::vector<std::string> f = Split(line.substr(mark.size()), kField);
        // A marked line with too few fields is dropped: it goes neither into `rows` nor into the
        // returned text.
        if (f.size() < 6) continue;
        TableRow row;
        row.level = std::atoi(f[0].c_str());
        row.teaches = f[1];
        row.finish = std::strtof(f[2].c_str(), nullptr);
        row.window = std::strtof(f[3].c_str(), nullptr);
        row.failures = std::atoi(f[4].c_str());
        const std::vector<std::string> pairs = Split(f[5], kPair);
        // Steps by two and stops before a name that has no result.
        for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) row.runs.push_back({pairs[i], pairs[i + 1]});
        rows.push_back(std::move(row));
    }
    return rest;
}

std::string FormatTable(const std::vector<TableRow>& rows, bool markdown) {
    std::string out;
    char text[256];
    if (markdown) out += "| Level | Teaches | Finish | Tightest window | Strategies and wrong builds | Verdict |\n"
                         "|---|---|---|---|---|---|\n";
    for (const TableRow& row : rows) {
        // Plain text: the runs as lines of about 110 characters under the level's line.
        std::string runs;
        // Where the current line begins within `runs`, past the indent, so the 104 limit plus six
        // spaces of indent gives about 110. An item is never split: with 90 characters on the
        // line, one of 20 moves down whole.
        std::size_t lineStart = 0;
        for (const auto& [name, result] : row.runs) {
            const std::string item = name + ": " + result;
            if (!runs.empty()) {
                if (!markdown && runs.size() - lineStart + item.size() > 104) {
                    runs += ";\n      ";
                    lineStart = runs.size();
                } else {
                    runs += "; ";
                }
            }
            runs += item;
        }
        const std::string verdict = row.failures == 0 ? "ok" : std::to_string(row.failures) + " failure(s)";
        if (markdown) {
            std::snprintf(text, sizeof text, "| %d | %s | %s | %s | ", row.level, row.teaches.c_str(),
                          Seconds(row.finish).c_str(), Seconds(row.window).c_str());
            out += text + runs + " | " + verdict + " |\n";
        } else {
            std::snprintf(text, sizeof text, "L%02d  finish %-9s window %-9s %-12s ", row.level,
                          Seconds(row.finish).c_str(), Seconds(row.window).c_str(), verdict.c_str());
            out += text + (row.teaches.empty() ? std::string("(teaches not given)") : row.teaches) + "\n";
            if (!runs.empty()) out += "      " + runs + "\n";
        }
    }
    return out;
}

}  // namespace kestova_tools
