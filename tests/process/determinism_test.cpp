// Headless runs are repeatable: the same script gives the same save and the
// same screenshot bytes, the same play at two screen sizes gives the same
// save, and a recorded session played back gives the same end state.
#include <gtest/gtest.h>

#include "game_process.h"

namespace {

using namespace game_process;
namespace fs = std::filesystem;

struct Outcome {
    std::string save;
    std::string output;
};

// One headless run in its own folder (screenshots land there); the saved file afterwards.
Outcome Play(const fs::path& folder, const fs::path& script, std::vector<std::string> extra = {}) {
    fs::create_directories(folder);
    Outcome o;
    int status = RunToEnd({HeadlessArgs(folder / "save", script, std::move(extra)), folder, folder / "output.txt", {}});
    o.output = ReadFile(folder / "output.txt");
    EXPECT_EQ(status, 0) << o.output;
    o.save = ReadFile(folder / "save" / "save.json");
    EXPECT_FALSE(o.save.empty()) << "the run saved";
    return o;
}

TEST(Determinism, the_same_script_twice_gives_the_same_save_and_screenshots) {
    TestDir dir;
    const fs::path script = Script("level_1_with_screenshots.json");
    Outcome a = Play(dir / "a", script);
    Outcome b = Play(dir / "b", script);
    EXPECT_EQ(a.save, b.save);
    for (const char* shot : {"driving.png", "next_level.png"}) {
        std::string first = ReadFile(dir / "a" / shot);
        ASSERT_FALSE(first.empty()) << shot << " was written";
        EXPECT_TRUE(first == ReadFile(dir / "b" / shot)) << shot << " has the same bytes";
    }
}

TEST(Determinism, the_same_play_on_a_phone_and_a_tablet_gives_the_same_save) {
    TestDir dir;
    Outcome phone = Play(dir / "phone", Script("finish_level_1.json"), {"--screen", "1080x1920"});
    Outcome tablet = Play(dir / "tablet", Script("finish_level_1.json"), {"--screen", "1536x2048"});
    EXPECT_EQ(phone.save, tablet.save);
    EXPECT_NE(phone.save.find("\"value\": 2"), std::string::npos) << "level 1 was finished:\n" << phone.save;
}

TEST(Determinism, a_recorded_session_plays_back_to_the_same_end_state) {
    TestDir dir;
    const fs::path recording = dir / "recording.json";
    Outcome recorded =
        Play(dir / "recorded", Script("finish_level_1.json"), {"--screen", "1536x2048", "--record", recording.string()});
    ASSERT_TRUE(fs::exists(recording)) << recorded.output;
    Outcome replayed = Play(dir / "replayed", recording, {"--screen", "1536x2048"});
    EXPECT_EQ(recorded.save, replayed.save);
}

}  // namespace
