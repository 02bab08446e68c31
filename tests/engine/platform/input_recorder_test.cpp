/*
 * Tests the way from recorded pointer events to a script file and back to events. The round trip
 * uses the real script loader and player rather than reading the file's text, so it holds for any
 * file layout that plays back the same. A second test covers the failure to write.
 */
#include "engine/platform/input_recorder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/log.h"
#include "pointer_journal.h"

namespace {

using P = engine::PointerPhase;
using testing_support::At;
using testing_support::FramedEvent;

// The environment variable wins over the test library's own temporary directory. The directory is
// created first, since opening a file for writing does not create its parents.
std::string TempPath(const std::string& name) {
    const char* dir = std::getenv("KESTOVA_TEST_TMP");
    std::filesystem::path base = dir ? dir : testing::TempDir();
    std::filesystem::create_directories(base);
    return (base / name).string();
}

TEST(InputRecorder, a_recording_plays_back_as_the_same_events_at_the_same_frames) {
    engine::InputRecorder recorder;
    // Times on the 60 fps grid (as the hosts record them), two events in one frame.
    recorder.Add(0.0, {P::Down, {100, 200}});
    // 0.5 s is frame 30. The two drags share that time, so only the order of the Add calls tells
    // which comes first, and the file has to keep it. The half pixel shows that fractions survive
    // too.
    recorder.Add(0.5, {P::Drag, {150, 260.5f}});
    recorder.Add(0.5, {P::Drag, {160, 270}});
    recorder.Add(45 / 60.0, {P::Up, {160, 270}});
    recorder.Add(75 / 60.0, {P::Down, {10, 10}});
    recorder.Add(76 / 60.0, {P::Up, {10, 10}});

    std::string path = TempPath("recorder_round_trip.json");
    ASSERT_TRUE(recorder.Save(path));
    auto loaded = engine::LoadScript(path);
    ASSERT_TRUE(loaded.ok()) << loaded.error;

    testing_support::PointerJournal journal;
    engine::ScriptPlayer player(loaded.script, {&journal, nullptr, nullptr, {}});
    // 200 frames is only an upper bound: the last event falls in frame 76, and the loop ends once
    // the player is done.
    testing_support::PlayAt60(player, journal, 200);
    std::vector<FramedEvent> expected = {At(0, P::Down, 100, 200), At(30, P::Drag, 150, 260.5f),
                                         At(30, P::Drag, 160, 270), At(45, P::Up, 160, 270),
                                         At(75, P::Down, 10, 10),    At(76, P::Up, 10, 10)};
    EXPECT_EQ(journal.events, expected);
    EXPECT_EQ(player.state(), engine::ScriptPlayer::State::Finished);
}

TEST(InputRecorder, an_unwritable_file_is_reported) {
    engine::InputRecorder recorder;
    recorder.Add(0.0, {P::Down, {1, 1}});
    // The capture has to exist before Save, or the error would be logged unseen.
    engine::LogCapture log;
    EXPECT_FALSE(recorder.Save("/nonexistent/dir/rec.json"));
    EXPECT_TRUE(log.Has(engine::LogLevel::Error,
                        "[Recorder] cannot write the recorded input to '/nonexistent/dir/rec.json'"));
}

}  // namespace
