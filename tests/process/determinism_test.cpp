// Headless runs are repeatable: the same script gives the same save and the
// same screenshot bytes (a smash included), the same play at two screen sizes gives the same
// save, and a recorded session played back gives the same end state.
#include <gtest/gtest.h>

#include "game_process.h"

namespace {

using namespace game_process;
using testing_support::GameProgram;
namespace fs = std::filesystem;

struct Outcome {
    std::string save;
    std::string output;
};

// One headless run in its own subfolder (screenshots land there); the saved file afterwards.
Outcome Play(const testing_support::SaveTestDir& dir, const std::string& run, const fs::path& script,
             std::vector<std::string> extra = {}) {
    fs::create_directories(dir / run);
    GameProgram game(HeadlessArgs(dir / run / "save", script, std::move(extra)), {.workingDir = dir / run, .fileSizeLimit = {}});
    EXPECT_TRUE(game.WaitFor(std::chrono::minutes(2)) && game.exited() && game.exitCode() == 0) << game.Output();
    Outcome o{dir.Read(run + "/save/save.json"), game.Output()};
    EXPECT_FALSE(o.save.empty()) << "the run saved:\n" << o.output;
    return o;
}

TEST(Determinism, the_same_script_twice_gives_the_same_save_and_screenshots) {
    testing_support::SaveTestDir dir;
    const fs::path script = Script("level_1_with_screenshots.json");
    Outcome a = Play(dir, "a", script);
    Outcome b = Play(dir, "b", script);
    EXPECT_EQ(a.save, b.save);
    for (const char* shot : {"driving.png", "next_level.png"}) {
        std::string first = dir.Read(std::string("a/") + shot);
        ASSERT_FALSE(first.empty()) << shot << " was written";
        EXPECT_TRUE(first == dir.Read(std::string("b/") + shot)) << shot << " has the same bytes";
    }
}

// Level 2's rocket runs into a cup pyramid: the cups scatter the same way every run (that they scatter at all
// is tests/scenario/smash_test.cpp's part).
TEST(Determinism, a_smashed_cup_pyramid_scatters_the_same_way_every_run) {
    testing_support::SaveTestDir dir;
    const fs::path script = Script("smash_level_2.json");
    Play(dir, "a", script, {"--level", "2"});
    Play(dir, "b", script, {"--level", "2"});
    std::string first = dir.Read("a/smash.png");
    ASSERT_FALSE(first.empty()) << "smash.png was written";
    EXPECT_TRUE(first == dir.Read("b/smash.png")) << "smash.png has the same bytes";
}

TEST(Determinism, the_same_play_on_a_phone_and_a_tablet_gives_the_same_save) {
    testing_support::SaveTestDir dir;
    Outcome phone = Play(dir, "phone", Script("finish_level_1.json"), {"--screen", "1080x1920"});
    Outcome tablet = Play(dir, "tablet", Script("finish_level_1.json"), {"--screen", "1536x2048"});
    EXPECT_EQ(phone.save, tablet.save);
    EXPECT_NE(phone.save.find("\"value\": 2"), std::string::npos) << "level 1 was finished:\n" << phone.save;
}

TEST(Determinism, a_recorded_session_plays_back_to_the_same_end_state) {
    testing_support::SaveTestDir dir;
    const fs::path recording = dir / "recording.json";
    Outcome recorded =
        Play(dir, "recorded", Script("finish_level_1.json"), {"--screen", "1536x2048", "--record", recording.string()});
    ASSERT_TRUE(fs::exists(recording)) << recorded.output;
    Outcome replayed = Play(dir, "replayed", recording, {"--screen", "1536x2048"});
    EXPECT_EQ(recorded.save, replayed.save);
}

}  // namespace
