// Every verdict of the level checker, proved on a copy of the assets with one
// check file (and, where a verdict needs one, a small level) written for it:
// the checker must exit with the expected code and say why.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "common/case_names.h"
#include "common/game_program.h"

namespace {

namespace fs = std::filesystem;

// A flat strip with its finish at x 34: the car (one wheel placed already) gets there with no button pressed.
constexpr const char* kFlatLevel = R"({"asset": "Level", "bodyPart": "parts/body_basic", "activeSlots": [0, 1, 2],
 "parts": [{"part": "parts/wheel", "alowedSlots": [0, 1], "isPlacedAlready": true, "slot": 0},
           {"part": "parts/wheel", "alowedSlots": [0, 1]},
           {"part": "parts/rocket", "alowedSlots": [2]}],
 "cardboards": [{"position": [-6, 0, 0], "startTape": true, "endTape": true,
                 "points": [{"position": [0, 0, 0], "rightKey": [10, 0, 0]},
                            {"position": [46, 0, 0], "leftKey": [-10, 0, 0]}]}],
 "finishPosition": [34, 0, 0]})";

// A check of level 2 (or of the flat level put in its place): `fields` go in
// after the level's, the intended build and its presses as given.
std::string Check(const std::string& fields, const std::string& presses = R"([{"part": "parts/rocket", "at": 2.98}])",
                  const std::string& wrong = "[]", const std::string& level = "levels/level_02") {
    // The pieces are joined as plain text, so `fields` must hold at least one member and no comma
    // at either end, while `presses` and `wrong` must be complete JSON arrays. The intended build
    // puts a wheel on point 1 and the rocket on point 2.
    return R"({"asset": "LevelCheck", "level": ")" + level + R"(", "teaches": "a tap over a gap", )" + fields +
           R"(, "intended": {"name": "intended", "mount": [{"part": "parts/wheel", "slot": 1},
             {"part": "parts/rocket", "slot": 2}], "presses": )" + presses + R"(}, "wrong": )" + wrong + "}";
}
// For cases that are about something else: the wide maximum is accepted because the check is a
// tutorial, where a plain one may not go over 1.5 s. A case appends further members after a comma.
constexpr const char* kTutorial = R"("tutorial": true, "maxWindow": 40)";
// Not a tutorial, so a strategy without skill that finishes is a failure and not just a line in
// the report.
constexpr const char* kPlain = R"("tutorial": false, "minSeconds": 1)";

// One run of the checker: the files to change, how to call it, and the exit code and text it must
// answer with.
struct Case {
    // Free text that also gives the test its name and its folder, so two cases must not share one.
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // under the assets folder; empty text: removed
    int level;
    // False adds --no-windows. The cases that expect a verdict about when a press may come need it
    // true.
    bool windows;
    int exitCode;
    // Has to occur somewhere in the output, so it can be a part of a line. Numbers in it must
    // match the checker's own formatting, such as 5.00 s.
    std::string says;
};

// Each case changes level 2's check file, and two kinds of change go further: the flat level
// replaces level 2 itself, and an empty text removes the check file. Cases without the flat level
// run on the authored level 2, so a change to that level can alter what they report, for example
// the finish time of 5.38 s.
std::vector<Case> Cases() {
    const auto checkFile = [](const std::string& text) { return std::make_pair("levels/checks/level_02.json", text); };
    // Stored under level 2's name, so a check written for levels/level_02 fits it unchanged.
    const auto flat = std::make_pair(std::string("levels/level_02.json"), std::string(kFlatLevel));
    // The first two cases share the flat level and the press at 2.0 s and differ in the tutorial
    // flag: without it the finish with no presses gives exit code 1, with it code 0 and a report
    // line. In the case of the held finger, the press at 2.98 s lasts 2 s, until 4.98 s, so the
    // one at 3.5 s falls inside it. In the cooldown case the second press follows 1.98 s after the
    // first.
    return {
        {"a strategy needing no skill finishes", {flat, checkFile(Check(kPlain, R"([{"part": "parts/rocket", "at": 2.0}])"))},
         2, false, 1, "the no-skill strategy 'no presses' finishes"},
        {"a tutorial reports its strategies", {flat, checkFile(Check(std::string(kTutorial) + R"(, "minSeconds": 1)",
                                                                     R"([{"part": "parts/rocket", "at": 2.0}])"))},
         2, false, 0, "L02  [no skill] no presses"},
        {"a press that is never needed", {flat, checkFile(Check(std::string(kTutorial) + R"(, "minSeconds": 1)",
                                                                R"([{"part": "parts/rocket", "at": 2.0}])"))},
         2, true, 1, "every press may come after the drive's end"},
        {"finish time out of range", {checkFile(Check(std::string(kTutorial) + R"(, "minSeconds": 1, "maxSeconds": 3)"))}, 2, false, 1,
         "the intended finish time 5.38 s lies outside 1.00..3.00 s"},
        {"window under its minimum", {checkFile(Check(std::string(kTutorial) + R"(, "minWindow": 5)"))}, 2, true, 1,
         "is under its minimum 5.00 s"},
        {"window over its maximum", {checkFile(Check(R"("tutorial": true, "minWindow": 0.5, "maxWindow": 1)"))}, 2, true,
         1, "is over its maximum 1.00 s"},
        {"wide maximum past the tutorials", {checkFile(Check(R"("tutorial": false, "maxWindow": 3)"))}, 2, false, 1,
         "maxWindow over 1.5 s is for tutorials only"},
        {"wrong build with PLAY hidden",
         {checkFile(Check(kTutorial, R"([{"part": "parts/rocket", "at": 2.98}])",
                          R"([{"name": "rocket only", "mount": [{"part": "parts/rocket", "slot": 2}]}])"))},
         2, false, 1, "'rocket only': PLAY does not show"},
        {"wrong part on a point it may not take",
         {checkFile(Check(kTutorial, R"([{"part": "parts/rocket", "at": 2.98}])",
                          R"([{"name": "rocket low", "mount": [{"part": "parts/rocket", "slot": 1},
                                                               {"part": "parts/wheel", "slot": 2}]}])"))},
         2, false, 1, "'rocket low': the parts/rocket would not go on point 1"},
        {"press never made",
         {checkFile(Check(kTutorial, R"([{"part": "parts/rocket", "at": 2.98}])",
                          R"([{"name": "late", "presses": [{"part": "parts/rocket", "at": 12}]}])"))},
         2, false, 1, "'late': press 1 (parts/rocket at 12.00 s) was never made: the drive was over at"},
        {"press by position refused", {checkFile(Check(kTutorial, R"([{"part": "parts/rocket", "x": 16}])"))}, 2, false,
         1, "presses by vehicle position (`x`) are gone"},
        {"without refused",
         {checkFile(Check(kTutorial, R"([{"part": "parts/rocket", "at": 2.98}])",
                          R"([{"name": "no rocket", "without": ["parts/rocket"]}])"))},
         2, false, 1, "'no rocket': `without` is gone"},
        {"press before the buttons rest", {checkFile(Check(kTutorial, R"([{"part": "parts/rocket", "at": 0.1}])"))}, 2,
         false, 1, "press 1 (parts/rocket at 0.10 s) comes before the part buttons rest"},
        {"press of a kind with no button",
         {checkFile(Check(kTutorial, R"([{"part": "parts/rocket", "at": 2.98}])",
                          R"([{"name": "fan", "presses": [{"part": "parts/fan", "at": 1}]}])"))},
         2, false, 1, "'fan': press 1 (parts/fan at 1.00 s) finds no button of that kind"},
        {"press while the finger holds another",
         {checkFile(Check(kTutorial,
                          R"([{"part": "parts/rocket", "at": 2.98, "hold": 2}, {"part": "parts/rocket", "at": 3.5}])"))},
         2, false, 1, "press 2 (parts/rocket at 3.50 s) is due while the finger still holds a button"},
        {"press while the button cools down",
         {checkFile(Check(kTutorial, R"([{"part": "parts/rocket", "at": 1}, {"part": "parts/rocket", "at": 2.98}])"))},
         2, false, 1, "press 2 comes while its button cools down"},
        {"intended build does not finish", {checkFile(Check(kTutorial, "[]"))}, 2, false, 1,
         "the intended build does not finish"},
        {"no check file", {checkFile("")}, 2, false, 1, "no check file levels/checks/level_02.json"},
        {"time range upside down", {checkFile(Check(R"("tutorial": true, "minSeconds": 9, "maxSeconds": 6)"))}, 2,
         false, 1, "minSeconds is over maxSeconds"},
        {"check of another level", {checkFile(Check(kTutorial, "[]", "[]", "levels/level_01"))}, 2, false, 1,
         "checks levels/level_01, not levels/level_02"},
    };
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// Without it a failure would show the parameter as raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class LevelCheckVerdicts : public ::testing::TestWithParam<Case> {};

TEST_P(LevelCheckVerdicts, exit_with_the_code_and_say_why) {
    const Case& c = GetParam();
    // An unset or empty variable falls back to /tmp.
    const char* base = std::getenv("KESTOVA_TEST_TMP");
    const fs::path dir = fs::path(base && *base ? base : "/tmp") / "level_check_verdicts" / kestova_test::CaseName(c.name);
    // A checker that does not end in time leaves the test before the cleanup at its end. Leftovers
    // must go first, because fs::copy without an overwrite option fails on files that already
    // exist.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The checker gets a full copy, so the cases can replace and remove files without touching the
    // source tree.
    fs::copy(fs::path(KESTOVA_SOURCE_DIR) / "assets", dir / "assets", fs::copy_options::recursive);
    // Runs after the copy, so that a case's text replaces the authored file. Each stream is a
    // temporary that closes at the end of its statement, so the files are complete before the
    // checker starts.
    for (const auto& [name, text] : c.files) {
        if (text.empty()) fs::remove(dir / "assets" / name);
        else std::ofstream(dir / "assets" / name, std::ios::binary) << text;
    }

    std::vector<std::string> args{"--assets", (dir / "assets").string(), "--jobs", "1"};
    if (!c.windows) args.push_back("--no-windows");
    args.push_back(std::to_string(c.level));
    testing_support::ProgramOptions options;
    // The helper is used here to run the level checker in place of the game.
    options.program = KESTOVA_LEVEL_CHECK;
    testing_support::GameProgram checker(args, options);
    // An assertion, since the exit code and the full output mean something only once the program
    // has ended.
    ASSERT_TRUE(checker.WaitFor(std::chrono::seconds(120))) << checker.Output();
    // The code is read only if the program exited by itself, so any other ending fails the case
    // whatever code was expected.
    EXPECT_TRUE(checker.exited() && checker.exitCode() == c.exitCode) << checker.Output();
    EXPECT_NE(checker.Output().find(c.says), std::string::npos) << "expected \"" << c.says << "\" in\n"
                                                                 << checker.Output();
    // A passing run must not print a failure anywhere, even when the expected text is there.
    if (c.exitCode == 0) EXPECT_EQ(checker.Output().find("FAIL"), std::string::npos) << checker.Output();
    fs::remove_all(dir);
}

// CaseName turns the free text into a name that GoogleTest accepts. The test body uses the same
// function for the folder, so a failing case and its folder are easy to match.
INSTANTIATE_TEST_SUITE_P(Checks, LevelCheckVerdicts, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return kestova_test::CaseName(info.param.name); });

}  // namespace
