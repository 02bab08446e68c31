// The level checker's table rows travel from each level's process to the
// parent inside ordinary output: they must come out whole and leave the rest.
#include <gtest/gtest.h>

#include "game_player/level_table.h"

namespace {

using kestova_tools::TableRow;

TEST(LevelTable, rows_come_out_of_the_output_whole_and_the_other_lines_stay) {
    TableRow first;
    first.level = 7;
    first.teaches = "time\tthe rocket";  // a tab may not split the fields
    first.finish = 8.25f;
    first.window = 0.45f;
    first.runs = {{"no presses", "lost (floor)"}, {"'wings instead'", "finish"}};
    first.failures = 1;
    TableRow second;  // nothing measured, nothing run
    second.level = 8;

    const std::string output = "L07  intended ...\n" + kestova_tools::TableRowLine(first) + "\nL08  FAIL: x\n" +
                               kestova_tools::TableRowLine(second) + "\n";
    std::vector<TableRow> rows;
    EXPECT_EQ(kestova_tools::TakeTableRows(output, rows), "L07  intended ...\nL08  FAIL: x\n");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].level, 7);
    EXPECT_EQ(rows[0].teaches, "time the rocket");
    EXPECT_NEAR(rows[0].finish, 8.25f, 1e-3f);
    EXPECT_NEAR(rows[0].window, 0.45f, 1e-3f);
    EXPECT_EQ(rows[0].runs, first.runs);
    EXPECT_EQ(rows[0].failures, 1);
    EXPECT_EQ(rows[1].level, 8);
    EXPECT_LT(rows[1].finish, 0.0f);
    EXPECT_TRUE(rows[1].runs.empty());

    const std::string markdown = kestova_tools::FormatTable(rows, true);
    EXPECT_NE(markdown.find("| 7 | time the rocket | 8.25 s | 0.45 s | no presses: lost (floor); 'wings instead': finish "
                            "| 1 failure(s) |"),
              std::string::npos)
        << markdown;
    EXPECT_NE(markdown.find("| 8 |  | - | - |  | ok |"), std::string::npos) << markdown;
}

}  // namespace
