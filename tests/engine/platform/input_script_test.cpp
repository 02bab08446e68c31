/*
 * Tests the JSON input scripts: parsing text into typed steps, refusing broken scripts, and
 * writing steps back as text. Expected steps are built by small helpers that start from a default
 * step and change only what the JSON mentions, then whole steps are compared, so a field the
 * parser sets by mistake shows up as well. Errors are compared word for word, because the source
 * name and the step number are what lead a script's writer to the mistake.
 */
#include "engine/platform/input_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::ParseScript;
using engine::ScriptStep;
using engine::ScriptStepKind;

// Fields other than the kind keep their defaults, which makes those defaults part of what the
// tests expect of the parser.
ScriptStep Step(ScriptStepKind kind) {
    ScriptStep s;
    s.kind = kind;
    return s;
}
// Sets only the pixel and leaves the path at its default; On below does the opposite. The target
// therefore shows which of the two forms the JSON used.
ScriptStep At(ScriptStepKind kind, float x, float y) {
    ScriptStep s = Step(kind);
    s.target.pixel = glm::vec2(x, y);
    return s;
}
ScriptStep On(ScriptStepKind kind, std::string path) {
    ScriptStep s = Step(kind);
    s.target.path = std::move(path);
    return s;
}

TEST(InputScript, every_step_kind_parses_into_its_typed_step) {
    ScriptStep wait = Step(ScriptStepKind::Wait);
    wait.seconds = 0.5;
    ScriptStep drag = At(ScriptStepKind::Drag, 300, 400.5f);
    // The JSON key for this is "steps", meaning pointer events within one drag, not steps of the
    // script.
    drag.dragEvents = 10;
    drag.seconds = 0.25;
    ScriptStep shot = Step(ScriptStepKind::Screenshot);
    shot.file = "garage.png";
    ScriptStep back = Step(ScriptStepKind::Key);
    back.key = engine::ScriptKey::Back;
    ScriptStep pauseKey = Step(ScriptStepKind::Key);
    pauseKey.key = engine::ScriptKey::Pause;
    ScriptStep away = Step(ScriptStepKind::Focus);
    // Must be set by hand, since a default focus step means focus gained: the bare Step(Focus) in
    // the expected list stands for {"focus": true}.
    away.focused = false;

    auto r = ParseScript(R"([
        {"wait": 0.5},
        {"down": [10, 20]},
        {"drag": [300, 400.5], "steps": 10, "seconds": 0.25},
        {"drag": "Canvas/Slot"},
        {"up": "Canvas/Slot"},
        {"tap": "Canvas/Play"},
        {"screenshot": "garage.png"},
        {"key": "back"},
        {"key": "pause"},
        {"focus": false},
        {"focus": true},
        {"quit": true}
    ])", "s.json");
    ASSERT_TRUE(r.ok()) << r.error;
    const std::vector<ScriptStep> expected = {
        wait, At(ScriptStepKind::Down, 10, 20), drag, On(ScriptStepKind::Drag, "Canvas/Slot"),
        On(ScriptStepKind::Up, "Canvas/Slot"), On(ScriptStepKind::Tap, "Canvas/Play"), shot, back, pauseKey, away,
        Step(ScriptStepKind::Focus), Step(ScriptStepKind::Quit)};
    // Compares complete steps in order, so a missing, extra or reordered step fails here too.
    EXPECT_EQ(r.script.steps, expected);
    EXPECT_EQ(r.script.source, "s.json");
    // A drag without "steps"/"seconds" is one event, at once.
    EXPECT_EQ(r.script.steps[3].dragEvents, 1);
    EXPECT_EQ(r.script.steps[3].seconds, 0.0);
}

TEST(InputScript, a_broken_script_is_refused_whole_with_the_step_number) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Numbers are refused at two levels. 1e400 is too big for a double, so it is reported with its
    // place in the JSON; that place counts from 0 while steps count from 1, which is why /1/steps
    // belongs to step 2. 1e300 and 1e39 are valid doubles and get as far as the range check of
    // their own key. The limit of 35791394 seconds is the one --seconds has: at 60 frames a second
    // the count still fits in a signed 32-bit number. "steps" is known only to a drag, so a tap
    // that has it is refused.
    const Case cases[] = {
        {R"([{"wait": 1}, {"wait": 1}, {"jump": 3}])", "s.json: step 3: unknown step 'jump'"},
        {R"([{"tap": [1, 2], "hold": 1}])", "s.json: step 1: unknown key 'hold' in a 'tap' step"},
        {R"([{"tap": [1, 2], "steps": 3}])", "s.json: step 1: unknown key 'steps' in a 'tap' step"},
        {R"([{"tap": [1, 2], "down": [1, 2]}])", "s.json: step 1: has both 'down' and 'tap'; use one step for each"},
        {R"([{}])", "s.json: step 1: is empty; expected one of wait, down, drag, up, tap, screenshot, key, focus, quit"},
        {R"([{"key": "escape"}])", "s.json: step 1: 'key' needs \"back\" or \"pause\", got \"escape\""},
        {R"([{"focus": "lost"}])", "s.json: step 1: 'focus' needs true or false, got \"lost\""},
        {R"([3])", "s.json: step 1: needs an object such as {\"wait\": 1}, got a number"},
        {R"([{"wait": "1"}])", "s.json: step 1: 'wait' needs a number of seconds, got a string"},
        {R"([{"wait": -0.5}])", "s.json: step 1: 'wait' needs 0 to 35791394 seconds, got -0.5"},
        // Numbers out of range: one aborted the game, others hung it or went to infinity.
        {R"([{"wait": 1e400}])", "s.json: step 1: number 1e400 is out of range (at /0/wait)"},
        {R"([{"wait": 1}, {"drag": [0, 0], "steps": 1e400}])",
         "s.json: step 2: number 1e400 is out of range (at /1/steps)"},
        {R"([{"down": [-1e999, 5]}])", "s.json: step 1: number -1e999 is out of range (at /0/down/0)"},
        {R"([{"wait": 1e300}])", "s.json: step 1: 'wait' needs 0 to 35791394 seconds, got 1e+300"},
        {R"([{"drag": [1, 2], "seconds": 4e7}])", "s.json: step 1: 'seconds' needs 0 to 35791394 seconds, got 40000000.0"},
        {R"([{"down": [1e39, 5]}])",
         "s.json: step 1: 'down' needs pixel coordinates from -1000000 to 1000000, got [1e+39,5]"},
        {R"([{"tap": [10, -2e6]}])",
         "s.json: step 1: 'tap' needs pixel coordinates from -1000000 to 1000000, got [10,-2000000.0]"},
        {R"([{"down": [1]}])", "s.json: step 1: 'down' needs [x, y] in pixels or an object path, got [1]"},
        {R"([{"down": [1, "2"]}])", "s.json: step 1: 'down' needs [x, y] in pixels or an object path, got [1,\"2\"]"},
        {R"([{"up": ""}])", "s.json: step 1: 'up' needs a non-empty object path"},
        {R"([{"drag": [1, 2], "steps": 0}])", "s.json: step 1: 'steps' needs a whole number from 1 to 10000, got 0"},
        {R"([{"drag": [1, 2], "steps": 2.5}])", "s.json: step 1: 'steps' needs a whole number from 1 to 10000, got 2.5"},
        {R"([{"drag": [1, 2], "seconds": true}])", "s.json: step 1: 'seconds' needs a number of seconds, got true/false"},
        {R"([{"screenshot": 5}])", "s.json: step 1: 'screenshot' needs a file name, got 5"},
        {R"([{"quit": false}])", "s.json: step 1: 'quit' needs true, got false"},
        {R"({"wait": 1})", "s.json: a script is a JSON array of steps, got an object"},
    };
    for (const Case& c : cases) {
        auto r = ParseScript(c.text, "s.json");
        EXPECT_EQ(r.error, c.error) << c.text;
        // No part of a refused script may be kept: in the first case steps 1 and 2 are good, but
        // the fault in step 3 drops them as well. Otherwise a caller could play half a script.
        EXPECT_TRUE(r.script.steps.empty()) << c.text;
    }
}

TEST(InputScript, invalid_json_and_missing_files_name_the_source) {
    auto bad = ParseScript("[{\"wait\": 1},", "s.json");
    // Only the start is fixed, because the rest of the message comes from the JSON library and may
    // change with it.
    EXPECT_EQ(bad.error.rfind("s.json: not valid JSON: ", 0), 0u) << bad.error;
    // The library's exception texts begin with its own tag, which means nothing to someone writing
    // a script, so it has to be cut off.
    EXPECT_EQ(bad.error.find("json.exception"), std::string::npos) << bad.error;

    auto missing = engine::LoadScript("/nonexistent/dir/s.json");
    EXPECT_EQ(missing.error, "/nonexistent/dir/s.json: cannot open the script file");
}

TEST(InputScript, written_scripts_read_back_to_the_same_steps) {
    // 0.1 and 0.3 have no exact binary form. The steps are compared for equality afterwards, so
    // the writer has to print enough digits for the same doubles to be read back.
    auto r = ParseScript(R"([{"wait": 0.1}, {"down": [0.5, 2]}, {"drag": [3, 4], "steps": 5, "seconds": 0.3},
        {"drag": "A/B"}, {"tap": "A"}, {"up": [3, 4]}, {"screenshot": "x.png"}, {"key": "pause"}, {"focus": false},
        {"key": "back"}, {"focus": true}, {"quit": true}])", "s.json");
    ASSERT_TRUE(r.ok()) << r.error;
    std::string text = engine::WriteScript(r.script);
    // A different source name is used, so only the steps are compared below and not the whole
    // script.
    auto back = ParseScript(text, "again.json");
    ASSERT_TRUE(back.ok()) << back.error << "\n" << text;
    EXPECT_EQ(back.script.steps, r.script.steps) << text;
}

}  // namespace
