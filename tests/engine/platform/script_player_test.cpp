/*
 * Tests the playback of input scripts against a clock of 60 frames a second. A script's text is
 * parsed, a player is given the places to send its results to, and each frame hands it the current
 * time; the journal then shows which event arrived in which frame. Most expectations follow from
 * one rule: the script keeps its own exact time, and an event arrives in the first frame at or
 * after its due time. The last test compares the player's screenshot forecast with what the
 * following Advance really does.
 */
#include "engine/platform/script_player.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "pointer_journal.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::ScriptPlayer;
using P = engine::PointerPhase;
using testing_support::At;
using testing_support::FramedEvent;

// A function that returns a value cannot use the ASSERT macros, so a parse error is only recorded
// here and the test goes on with the script it got.
engine::Script Parsed(const char* text) {
    auto r = engine::ParseScript(text, "s.json");
    EXPECT_TRUE(r.ok()) << r.error;
    return r.script;
}

class ScriptPlayback : public testing::Test {
protected:
    // The player lives only during this call, so its final state is copied out for the test to
    // check. The journal belongs to the fixture and is not cleared, so a second call in one test
    // would add to the events of the first.
    std::vector<FramedEvent> Play(const char* text, std::int64_t frames = 600) {
        // The null is the screenshot taker, which makes every test using this helper run as if
        // there were no rendering.
        ScriptPlayer player(Parsed(text), {&journal, &locator, nullptr, [this] { ++quits; }});
        testing_support::PlayAt60(player, journal, frames);
        state = player.state();
        return journal.events;
    }

    testing_support::PointerJournal journal;
    testing_support::TableLocator locator;
    ScriptPlayer::State state = ScriptPlayer::State::Playing;
    int quits = 0;
};

TEST_F(ScriptPlayback, waits_are_counted_in_frames_without_drift) {
    // 0.5 s is 30 frames. Seven waits of 1.5 frames each end at 0.675 s (frame 41), not after 7 x 2 frames:
    // the script keeps its own clock instead of restarting each wait at a frame.
    auto events = Play(R"([{"wait": 0.5}, {"down": [1, 1]},
        {"wait": 0.025}, {"wait": 0.025}, {"wait": 0.025}, {"wait": 0.025}, {"wait": 0.025}, {"wait": 0.025},
        {"wait": 0.025}, {"up": [1, 1]}, {"wait": 0.01}, {"down": [2, 2]}])");
    // The last press is due at 0.675 + 0.01 = 0.685 s, which is 41.1 frames, and so arrives in
    // frame 42.
    std::vector<FramedEvent> expected = {At(30, P::Down, 1, 1), At(41, P::Up, 1, 1), At(42, P::Down, 2, 2)};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(state, ScriptPlayer::State::Finished);
}

TEST_F(ScriptPlayback, a_timed_drag_spreads_its_events_from_the_last_position_to_the_target) {
    // 4 events over 0.2 s: one every 0.05 s = every 3 frames, in a straight line.
    auto events = Play(R"([{"down": [100, 100]}, {"drag": [200, 500], "steps": 4, "seconds": 0.2},
        {"up": [200, 500]}, {"drag": [0, 0]}])");
    std::vector<FramedEvent> expected = {At(0, P::Down, 100, 100), At(3, P::Drag, 125, 200),
                                         At(6, P::Drag, 150, 300), At(9, P::Drag, 175, 400),
                                         At(12, P::Drag, 200, 500), At(12, P::Up, 200, 500),
                                         At(12, P::Drag, 0, 0)};
    // Each part moves by a quarter of the way, (25, 100), and the first event comes after one
    // interval rather than at once. The closing drag has no duration, so it lands in frame 12
    // together with the release.
    EXPECT_EQ(events, expected);
}

TEST_F(ScriptPlayback, drag_events_faster_than_frames_arrive_together_and_keep_the_clock) {
    // The wait counts from the drag's exact end: 0.02 + 0.03 = 0.05 s, which is frame 3. Counted
    // from frame 2, where the last drag event was delivered, it would end at about 0.063 s and the
    // release would slip to frame 4.
    auto events = Play(R"([{"down": [0, 0]}, {"drag": [30, 0], "steps": 3, "seconds": 0.02}, {"wait": 0.03},
        {"up": [30, 0]}])");
    // Events due at 0.0067 s and 0.0133 s both arrive in frame 1 (0.0167 s), the last at 0.02 s in frame 2.
    std::vector<FramedEvent> expected = {At(0, P::Down, 0, 0), At(1, P::Drag, 10, 0), At(1, P::Drag, 20, 0),
                                         At(2, P::Drag, 30, 0), At(3, P::Up, 30, 0)};
    EXPECT_EQ(events, expected);
}

TEST_F(ScriptPlayback, a_tap_is_down_then_up_one_frame_later_and_the_script_resumes_after_the_up) {
    locator.table["Canvas/Play"] = {true, glm::vec2(540, 1700)};
    // The first press is due at 0.05 s, frame 3, and its release follows in frame 4. The next wait
    // starts at that release, so three more frames lead to frame 7. Down and up in the same frame
    // could be missed by code that looks at the input once a frame.
    auto events = Play(R"([{"wait": 0.05}, {"tap": "Canvas/Play"}, {"wait": 0.05}, {"tap": [5, 6]}])");
    std::vector<FramedEvent> expected = {At(3, P::Down, 540, 1700), At(4, P::Up, 540, 1700), At(7, P::Down, 5, 6),
                                         At(8, P::Up, 5, 6)};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(state, ScriptPlayer::State::Finished);
}

TEST_F(ScriptPlayback, a_path_that_names_no_object_stops_the_script_with_an_error) {
    LogCapture log;
    auto events = Play(R"([{"tap": [1, 1]}, {"wait": 0.1}, {"tap": "Canvas/Missing"}, {"tap": [2, 2]}])");
    // An unknown path ends the script as failed, unlike an object that exists without a screen
    // position. Events already sent stay sent, and the tap after the faulty step never happens.
    EXPECT_EQ(state, ScriptPlayer::State::Failed);
    EXPECT_TRUE(log.Has(LogLevel::Error, "[Script] s.json: step 3: no object at path 'Canvas/Missing'"))
        << testing::PrintToString(log.Texts(LogLevel::Error));
    std::vector<FramedEvent> expected = {At(0, P::Down, 1, 1), At(1, P::Up, 1, 1)};
    EXPECT_EQ(events, expected);
}

TEST_F(ScriptPlayback, an_object_without_a_screen_position_is_skipped_but_keeps_the_timing) {
    // Found, but with no centre: the object exists and only its place on the screen is unknown.
    locator.table["Car"] = {true, std::nullopt};
    LogCapture log;
    auto events = Play(R"([{"tap": "Car"}, {"drag": "Car", "steps": 2, "seconds": 0.1}, {"tap": "Car"},
        {"down": [7, 7]}])");
    EXPECT_EQ(state, ScriptPlayer::State::Finished);
    // tap: frames 0-1; drag: 0.1 s from frame 1; tap: frames 7-8; down at 8.
    std::vector<FramedEvent> expected = {At(8, P::Down, 7, 7)};
    EXPECT_EQ(events, expected);
    // Three steps name the same object, yet only the first of them warns.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << "one warning per path";
    EXPECT_TRUE(log.HasFragment(LogLevel::Warning, "[Script] s.json: step 1: 'Car' has no known screen position"));
}

TEST_F(ScriptPlayback, screenshots_without_rendering_warn_and_quit_stops_at_once) {
    LogCapture log;
    auto events = Play(R"([{"screenshot": "a.png"}, {"wait": 0.1}, {"quit": true}, {"down": [1, 1]}])");
    EXPECT_TRUE(log.Has(LogLevel::Warning, "[Script] screenshots need rendering (not available in this build)"));
    // The quit is due at 0.1 s, frame 6. The missing screenshot before it only warns and does not
    // stop the script, while the press after the quit must not be sent although it is due in the
    // same frame.
    EXPECT_EQ(state, ScriptPlayer::State::Quit);
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(events.empty());
}

TEST_F(ScriptPlayback, screenshots_go_to_the_taker_when_there_is_one) {
    struct Taker : engine::ScreenshotTaker {
        std::vector<std::string> files;
        bool TakeScreenshot(const std::string& file) override {
            files.push_back(file);
            return true;
        }
    } taker;
    ScriptPlayer player(Parsed(R"([{"screenshot": "a.png"}, {"wait": 1}, {"screenshot": "b.png"}])"),
                        {&journal, &locator, &taker, {}});
    // The script's time starts at 0 and not at the first call: the one-second wait ends at 1.0, so
    // the second picture is taken by the next Advance. Had the clock started at 0.5, that picture
    // would only be due at 1.5.
    player.Advance(0.5);
    EXPECT_EQ(taker.files, std::vector<std::string>{"a.png"});
    player.Advance(1.0);
    EXPECT_EQ(taker.files, (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_TRUE(player.done());
}

TEST(WorldPathLocator, finds_objects_by_path_but_knows_no_screen_position) {
    engine::World world;
    auto* canvas = world.CreateObject("Canvas");
    // Made a child of Canvas through its transform, which is what makes the path Canvas/Play lead
    // to it.
    world.CreateObject("Play", &canvas->transform());
    engine::WorldPathLocator locator(world);
    EXPECT_TRUE(locator.Locate("Canvas/Play").found);
    // With this locator a script step that names an existing object is skipped with a warning,
    // while one naming a missing object still stops the script.
    EXPECT_FALSE(locator.Locate("Canvas/Play").centre);
    EXPECT_FALSE(locator.Locate("Canvas/Stop").found);
}

}  // namespace

// A headless host lists the frame before a screenshot only when ScreenshotDueBy says one may come:
// it must never miss one, and say no to most frames of a script that waits.
TEST(ScriptScreenshotForecast, announces_every_screenshot_the_next_frame_takes_and_few_others) {
    struct Taker : engine::ScreenshotTaker {
        int taken = 0;
        bool TakeScreenshot(const std::string&) override {
            ++taken;
            return true;
        }
    };
    // The pictures come in different situations: in the very first frame, two in one frame, after
    // a wait that ends between frames (0.51 s is 30.6 frames), right after the release of a tap,
    // and after a timed drag. The last script quits before its second picture, which is therefore
    // never taken.
    const char* scripts[] = {
        R"([{"screenshot": "a.png"}, {"wait": 1}, {"screenshot": "b.png"}, {"screenshot": "c.png"}])",
        R"([{"wait": 0.51}, {"down": [1, 1]}, {"up": [1, 1]}, {"screenshot": "a.png"}])",
        R"([{"wait": 0.2}, {"tap": [5, 5]}, {"screenshot": "a.png"}, {"tap": [5, 5]}, {"wait": 0.3}, {"screenshot": "b.png"}])",
        R"([{"down": [0, 0]}, {"drag": [100, 0], "steps": 7, "seconds": 0.45}, {"screenshot": "a.png"}, {"up": [1, 1]}])",
        R"([{"drag": [10, 10], "steps": 2, "seconds": 0.001}, {"screenshot": "a.png"}, {"wait": 2}, {"quit": true}, {"screenshot": "b.png"}])",
    };
    for (const char* text : scripts) {
        SCOPED_TRACE(text);
        testing_support::PointerJournal journal;
        testing_support::TableLocator locator;
        Taker taker;
        ScriptPlayer player(Parsed(text), {&journal, &locator, &taker, {}});
        int announced = 0, frames = 0;
        // 240 frames are 4 seconds, more than the longest script needs, so the limit only matters
        // if a player gets stuck.
        for (std::int64_t frame = 0; frame < 240 && !player.done(); ++frame, ++frames) {
            const double now = static_cast<double>(frame) / 60.0;
            // Asked before Advance and with the same time, since afterwards the screenshot would
            // already be behind the script's position.
            const bool forecast = player.ScreenshotDueBy(now);
            announced += forecast;
            const int before = taker.taken;
            player.Advance(now);
            // Two pictures in one frame need only one announcement, so the test asks whether the
            // count rose and not by how much.
            if (taker.taken > before) {
                EXPECT_TRUE(forecast) << "a screenshot came unannounced at frame " << frame;
            }
        }
        // Guards the other direction: a forecast that said yes to every frame would never miss a
        // picture, but would reach about 28 even in the shortest script. A few needless
        // announcements are allowed.
        EXPECT_LE(announced, 4) << "of " << frames << " frames";
    }
}
