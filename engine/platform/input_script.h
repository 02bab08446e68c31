#pragma once
// Input scripts: a JSON array of steps played in order, one per object:
//   {"wait": 0.5}                       wait half a second (unscaled time)
//   {"down": P} {"drag": P} {"up": P}   pointer events at P
//   {"tap": P}                          down, then up one frame later
//   {"drag": P, "steps": 10, "seconds": 0.5}
//                                       10 drag events evenly spaced over 0.5 s, moving in a
//                                       straight line from the previous pointer position to P
//   {"screenshot": "file.png"}          save a picture of the screen (needs rendering)
//   {"key": "back"}                     the phone's back button (Escape on a desktop)
//   {"key": "pause"}                    the pause key (P or Space): pauses, or resumes
//   {"focus": false} {"focus": true}    the window loses its focus (the game pauses and
//                                       saves, as a phone sending it to the background) or gets it back
//   {"quit": true}                      quit as a player closing the game would
// P is [x, y] in screen pixels from the top-left, or the path of a scene object from
// the scene root ("Canvas/PlayButton"), aimed at the object's on-screen centre.
// Steps are numbered from 1 in error messages. Numbers out of range make the
// script broken: any beyond a double (1e400), waits and drag times beyond
// kMaximumRunSeconds (no run lasts longer), pixels beyond ±1000000.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

enum class ScriptStepKind { Wait, Down, Drag, Up, Tap, Screenshot, Key, Focus, Quit };
// The keys a script presses: what they do, as on a phone, not which key of a keyboard.
enum class ScriptKey { Back, Pause };

const char* ScriptStepKindName(ScriptStepKind kind);  // the JSON key: "wait", "down", ...

// Where a pointer step aims: a pixel position or an object path (exactly one is set).
struct ScriptTarget {
    std::optional<glm::vec2> pixel;  // screen pixels from the top-left
    std::string path;                // scene object path from the root

    bool operator==(const ScriptTarget&) const = default;
};

struct ScriptStep {
    ScriptStepKind kind = ScriptStepKind::Wait;
    double seconds = 0.0;  // Wait: its length; Drag: the time the drag events spread over
    int dragEvents = 1;    // Drag: how many drag events ("steps")
    ScriptTarget target;   // Down, Drag, Up, Tap
    std::string file;      // Screenshot
    ScriptKey key = ScriptKey::Back;  // Key
    bool focused = true;   // Focus

    bool operator==(const ScriptStep&) const = default;
};

struct Script {
    std::string source;  // file name (or label) for messages
    std::vector<ScriptStep> steps;
};

struct ScriptParseResult {
    Script script;      // empty when there is an error: a broken script is refused whole
    std::string error;  // "<source>: step 3: unknown step 'jump'"; empty on success
    bool ok() const { return error.empty(); }
};

// Parses script text; source names it in error messages.
ScriptParseResult ParseScript(std::string_view text, std::string_view source);
// Scripts are small: a long recorded session is a few hundred kilobytes.
constexpr std::size_t kMaxScriptBytes = 16u << 20;
// Reads and parses a script file: a regular file of at most kMaxScriptBytes; a missing or unreadable
// file is an error too.
ScriptParseResult LoadScript(const std::string& path);

// The script as JSON text, one step a line; ParseScript reads it back to the same steps.
std::string WriteScript(const Script& script);

}  // namespace engine
