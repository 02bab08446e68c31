/*
 * Runs worlds without a window and checks how far they get, what the game sees and how a run ends.
 * Scripts are parsed, handed to the host and played against frames of 1/60 s, while a component
 * counts updates, a pointer sink notes events with their frame, and a hook counts saves. Sink,
 * script and hooks are set before Run, whose result tells the frames, a quit or a script failure.
 * Later tests compare whole runs, check the exit code of RunHost, and read the shared 2D draw list
 * to see which frames were listed.
 */
#include "engine/platform/back_button.h"
#include "engine/platform/headless_host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/game_pause.h"
#include "engine/platform/host.h"
#include "engine/platform/input_script.h"
#include "engine/render/draw_list_2d.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "pointer_journal.h"

namespace {

using engine::HeadlessHost;
using engine::LogCapture;
using engine::LogLevel;
using engine::World;

std::string TempPath(const std::string& name) {
    const char* dir = std::getenv("KESTOVA_TEST_TMP");
    std::filesystem::path base = dir ? dir : testing::TempDir();
    std::filesystem::create_directories(base);
    return (base / name).string();
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class LoopCounter : public engine::Component {
public:
    int updates = 0;
    int fixedSteps = 0;
    int quitAtUpdate = -1;  // asks the host to quit during this update
    HeadlessHost* host = nullptr;

protected:
    void OnUpdate() override {
        // The count goes up whether or not a host is set. The first value compared is 1, so the
        // default of -1 does not match.
        if (++updates == quitAtUpdate && host) host->RequestQuit();
    }
    void OnFixedStep() override { ++fixedSteps; }
};

// A sink that notes the frame from the world, as the interface toolkit would see it.
class WorldFrameJournal : public testing_support::PointerJournal {
public:
    explicit WorldFrameJournal(World& w) : world(w) {}
    void OnPointerEvent(const engine::PointerEvent& event) override {
        // Set before the base call, which records the event with this frame number.
        frame = world.time().frameCount;
        PointerJournal::OnPointerEvent(event);
    }
    World& world;
};

engine::Script Parsed(const char* text) {
    // The name s.json turns up in script errors, as the test of a failing step expects. A parse
    // error fails the test but still returns a script, as ASSERT cannot be used in a function that
    // returns a value.
    auto r = engine::ParseScript(text, "s.json");
    EXPECT_TRUE(r.ok()) << r.error;
    return r.script;
}

class HeadlessRun : public testing::Test {
protected:
    HeadlessRun() : host(world), journal(world) {
        counter = world.CreateObject("Counter")->AddComponent<LoopCounter>();
        counter->host = &host;
        world.CreateObject("Canvas");
        host.SetPointerSink(&journal);
        host.SetSave([this] { ++saves; });
    }

    // The world is declared first because host and journal are built on it, and members are
    // initialised in declaration order.
    World world;
    HeadlessHost host;
    WorldFrameJournal journal;
    LoopCounter* counter = nullptr;
    int saves = 0;
};

TEST_F(HeadlessRun, frames_or_seconds_set_how_many_fixed_time_frames_run) {
    HeadlessHost::Result r = host.Run({120, std::nullopt});
    EXPECT_EQ(r.frames, 120);
    EXPECT_EQ(counter->updates, 120);
    // 120 frames of 1/60 s make 2 s, which hold 100 fixed steps of 0.02 s.
    EXPECT_EQ(counter->fixedSteps, 100);
    EXPECT_NEAR(world.time().time, 2.0, 1e-4);
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(r.ok());
}

TEST(HeadlessLimits, seconds_round_up_to_whole_frames_and_the_default_is_three_seconds) {
    struct Case {
        HeadlessHost::Limit limit;
        std::int64_t frames;
    };
    // At 60 frames a second, 0.01 s is 0.6 of a frame and runs one, while 0.1 s is exactly 6. With
    // both limits set, 7 frames end the run long before the 600 that 10 s would take.
    const Case cases[] = {{{std::nullopt, 2.0}, 120}, {{std::nullopt, 0.01}, 1}, {{std::nullopt, 0.1}, 6},
                          {{7, 10.0}, 7},             {{std::nullopt, std::nullopt}, 180}};
    for (const Case& c : cases) {
        World world;
        HeadlessHost host(world);
        EXPECT_EQ(host.Run(c.limit).frames, c.frames);
    }
}

TEST_F(HeadlessRun, a_quit_step_ends_the_run_before_the_next_frame_and_saves_once) {
    host.SetScript(Parsed(R"([{"wait": 1}, {"quit": true}, {"tap": [1, 1]}])"));
    HeadlessHost::Result r = host.Run({600, std::nullopt});
    EXPECT_TRUE(r.quit);
    // The wait of one second covers frames 0 to 59 and the quit takes effect before frame 60, so
    // the tap after it is not played.
    EXPECT_EQ(r.frames, 60);
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(journal.events.empty());
}

// Key and focus steps reach the game as the window's keys and focus do: a lost focus stops the world
// and saves, the pause key holds it too, and the back button waits for a game that runs.
TEST_F(HeadlessRun, key_and_focus_steps_pause_save_and_press_back_as_the_window_does) {
    int backs = 0;
    // Pressed outlives the test, so the subscription has to end with it: the callback refers to
    // the local counter.
    engine::ScopedSubscription subscription(engine::BackButton::Pressed, [&] { ++backs; });
    host.SetScript(Parsed(R"([{"wait": 0.5}, {"focus": false}, {"key": "back"}, {"wait": 1},
        {"focus": true}, {"key": "pause"}, {"wait": 0.5}, {"key": "back"}, {"key": "pause"}, {"key": "back"}])"));
    HeadlessHost::Result r = host.Run({150, std::nullopt});
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.frames, 150);
    // Paused frames count as frames but not as updates: 30 run, 60 pass without focus, 30 under
    // the pause key, and the last 30 of the 150 run again.
    EXPECT_EQ(counter->updates, 60) << "0.5 s before the focus went, 0.5 s after the pause key let go";
    EXPECT_EQ(saves, 2) << "one when the focus went, one at the end";
    EXPECT_EQ(backs, 1) << "only the back press while the game ran";
}

TEST_F(HeadlessRun, a_quit_asked_during_a_frame_lets_that_frame_finish) {
    counter->quitAtUpdate = 10;
    HeadlessHost::Result r = host.Run({600, std::nullopt});
    EXPECT_TRUE(r.quit);
    EXPECT_EQ(r.frames, 10);
    EXPECT_EQ(saves, 1);
}

TEST_F(HeadlessRun, without_a_limit_the_run_ends_one_frame_after_the_script) {
    host.SetScript(Parsed(R"([{"wait": 0.5}, {"down": [4, 5]}])"));
    HeadlessHost::Result r = host.Run({});
    // The wait fills frames 0 to 29, the press falls in frame 30, and the run ends after it.
    // Running out of script is not a quit.
    EXPECT_EQ(r.frames, 31);
    EXPECT_FALSE(r.quit);
    ASSERT_EQ(journal.events.size(), 1u);
    EXPECT_EQ(journal.events[0].frame, 30);
}

TEST_F(HeadlessRun, a_script_error_stops_the_run_fails_it_and_still_saves) {
    LogCapture log;
    host.SetScript(Parsed(R"([{"tap": "Canvas"}, {"wait": 0.2}, {"tap": "Canvas/Nope"}])"));
    HeadlessHost::Result r = host.Run({600, std::nullopt});
    EXPECT_TRUE(r.scriptFailed);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.frames, 13);  // tap over frames 0-1, 0.2 s = 12 frames later the error
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(log.Has(LogLevel::Error, "[Script] s.json: step 3: no object at path 'Canvas/Nope'"));
}

// Everything a run leaves behind that a second run must reproduce.
struct RunRecord {
    std::int64_t frames;
    int updates;
    int fixedSteps;
    // Compared exactly, with no tolerance, so two runs must arrive at the very same sum of frame
    // times.
    double time;
    std::vector<testing_support::FramedEvent> events;
    std::string recording;
    bool operator==(const RunRecord&) const = default;
};

RunRecord RunOnce(const char* script, const std::string& recordFile) {
    World world;
    auto* counter = world.CreateObject("Counter")->AddComponent<LoopCounter>();
    HeadlessHost host(world);
    WorldFrameJournal journal(world);
    host.SetPointerSink(&journal);
    host.SetScript(Parsed(script));
    host.SetRecordFile(recordFile);
    HeadlessHost::Result r = host.Run({std::nullopt, 1.5});
    // The recording is read while the host still exists, so Run itself has to finish writing the
    // file.
    return {r.frames, counter->updates, counter->fixedSteps, world.time().time, journal.events, ReadFile(recordFile)};
}

TEST(HeadlessDeterminism, the_same_script_and_limit_give_the_same_run_and_its_recording_replays_it) {
    const char* script = R"([{"wait": 0.1}, {"down": [100, 900]},
        {"drag": [600, 900], "steps": 7, "seconds": 0.3}, {"up": [600, 900]}, {"wait": 0.25}, {"tap": [50, 60]}])";
    RunRecord first = RunOnce(script, TempPath("determinism_1.json"));
    RunRecord second = RunOnce(script, TempPath("determinism_2.json"));
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.frames, 90);
    // One press, seven drag moves, one release and two events for the tap make 11.
    EXPECT_EQ(first.events.size(), 11u);

    // The recording, played as a script, delivers the same events at the same frames.
    auto recorded = engine::LoadScript(TempPath("determinism_1.json"));
    ASSERT_TRUE(recorded.ok()) << recorded.error;
    World world;
    HeadlessHost host(world);
    WorldFrameJournal journal(world);
    host.SetPointerSink(&journal);
    host.SetScript(recorded.script);
    host.Run({std::nullopt, 1.5});
    EXPECT_EQ(journal.events, first.events);
}

TEST(RunHost, the_exit_code_tells_whether_the_script_ran_cleanly) {
    struct Case {
        const char* script;  // null: no script file at all
        int exitCode;
        const char* error;
        int saves;  // a script refused before the run starts leaves nothing to save
    };
    // The first two rows get as far as a running game, which is saved even when a step fails. The
    // last three are refused while the script is loaded, so the exit code is 1 and nothing is
    // saved.
    const Case cases[] = {
        {R"([{"tap": "Garage"}, {"quit": true}])", 0, nullptr, 1},
        {R"([{"tap": "Garage/Wheel"}])", 1, "step 1: no object at path 'Garage/Wheel'", 1},
        {R"([{"jump": 1}])", 1, "step 1: unknown step 'jump'", 0},
        {R"([{"wait": 1e400}])", 1, "step 1: number 1e400 is out of range (at /0/wait)", 0},
        {nullptr, 1, "cannot open the script file", 0},
    };
    for (const Case& c : cases) {
        std::string path = TempPath("run_host_script.json");
        // Removes the previous row's script; otherwise the row without a script would find that
        // one and play it.
        std::filesystem::remove(path);
        // The temporary stream is closed at the end of the statement, so the text is in the file
        // before RunHost opens it.
        if (c.script) std::ofstream(path) << c.script;
        engine::HostOptions options;
        options.headless = true;
        options.scriptFile = path;
        int saves = 0;
        engine::GameHooks game;
        game.start = [](World& w) {
            w.CreateObject("Garage");
            return true;
        };
        game.save = [&] { ++saves; };
        LogCapture log;
        EXPECT_EQ(engine::RunHost(options, game), c.exitCode) << (c.script ? c.script : "(no file)");
        if (c.error) {
            EXPECT_TRUE(log.HasFragment(LogLevel::Error, std::string("[Script] ") + path + ": " + c.error))
                << testing::PrintToString(log.Texts(LogLevel::Error));
        }
        EXPECT_EQ(saves, c.saves) << (c.script ? c.script : "(no file)");
    }
}

}  // namespace

// A headless frame no screenshot follows is not listed; a screenshot still sees its frame's interface, and so
// does a pause that starts after an unlisted frame.
struct ListTaker : engine::ScreenshotTaker {
    std::vector<std::size_t> vertices;  // of the 2D list, at each screenshot
    bool TakeScreenshot(const std::string&) override {
        vertices.push_back(engine::DrawList2D::Main().vertices().size());
        return true;
    }
};

TEST(HeadlessListing, only_frames_a_screenshot_shows_are_listed_and_a_pause_lists_the_last_one) {
    engine::Screen::SetSize(1080, 1920);
    World world;
    engine::SceneObject* canvas = world.CreateObject("Canvas");
    canvas->UseTransform<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    engine::SceneObject* panel = world.CreateObject("Panel", &canvas->transform());
    panel->UseTransform<engine::RectTransform>();
    panel->AddComponent<engine::Image>();

    HeadlessHost host(world);
    ListTaker taker;
    host.SetScreenshotTaker(&taker);
    auto script = engine::ParseScript(R"([{"wait": 0.5}, {"screenshot": "a.png"}, {"wait": 0.5}])", "s.json");
    ASSERT_TRUE(script.ok());
    host.SetScript(script.script);
    std::size_t listedFrames = 0;
    struct Watch : engine::Component {
        std::size_t* listed;
        // The flag is added as 0 or 1 and read during the update, so the host must have decided by
        // then whether this frame is listed.
        void OnUpdate() override { *listed += engine::DrawList2D::Main().wanted(); }
    };
    world.CreateObject("Watch")->AddComponent<Watch>()->listed = &listedFrames;
    host.Run({});
    ASSERT_EQ(taker.vertices.size(), 1u);
    EXPECT_EQ(taker.vertices[0], 4u) << "the screenshot shows the panel";
    EXPECT_EQ(listedFrames, 1u) << "one frame of sixty was listed";

    // Paused after an unlisted frame: the frozen picture still has the interface under the overlay.
    auto pausedVertices = [&](bool lastFrameListed) {
        // Runs one frame with the list wanted or not, then loses focus and runs a second, paused
        // frame with the list wanted. The vertex count after that shows whether the interface was
        // listed for the frozen picture.
        engine::GamePause pause;
        engine::DrawList2D::Main().SetWanted(lastFrameListed);
        pause.Frame(world, 1.0f / 60.0f);
        engine::DrawList2D::Main().SetWanted(true);
        pause.SetFocused(false);
        pause.Frame(world, 1.0f / 60.0f);
        return engine::DrawList2D::Main().vertices().size();
    };
    // Each call sets the shared flag itself and leaves it on, so the order in which the two are
    // evaluated does not matter.
    EXPECT_EQ(pausedVertices(false), pausedVertices(true));
}
