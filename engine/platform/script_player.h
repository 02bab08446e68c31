#pragma once
// Plays an input script along with the frames. The host calls Advance once at the
// start of every frame, before the world ticks, with the unscaled time since
// playback began; the steps due by then run in order:
//   - waits and timed drags are measured on the script's own clock, so frame
//     granularity never adds up to drift (a 0.5 s wait at 60 frames a second is 30 frames);
//   - a tap sends down now and up at the next frame; the script goes on after the up;
//   - object paths resolve through the ScreenLocator when their step starts. A path
//     that names no object is an error: logged with "[Script]", playback stops, failed() is true.
//     An object without a known screen position (no rendering) skips the pointer events
//     with a warning, but the step keeps its timing, so a script plays the same either way.
#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/platform/input_script.h"
#include "engine/platform/pointer.h"

namespace engine {

class World;

struct ScreenLocation {
    bool found = false;               // the path names an object
    std::optional<glm::vec2> centre;  // its on-screen centre in pixels from the top-left, when known
};

// Finds where an object is on the screen, by its path from the scene root.
class ScreenLocator {
public:
    virtual ~ScreenLocator() = default;
    virtual ScreenLocation Locate(std::string_view path) const = 0;
};

// Knows only which objects exist (World::Find); every centre is unknown. Used until
// rendering can project objects onto the screen.
class WorldPathLocator : public ScreenLocator {
public:
    explicit WorldPathLocator(const World& world) : world_(world) {}
    ScreenLocation Locate(std::string_view path) const override;

private:
    const World& world_;
};

class ScreenshotTaker {
public:
    virtual ~ScreenshotTaker() = default;
    // Saves the current screen as a PNG file; false on failure (after logging why).
    virtual bool TakeScreenshot(const std::string& file) = 0;
};

// Where playback sends its effects. Anything left null is skipped: no sink drops
// pointer events, no screenshot taker warns, no locator makes every path an error.
struct ScriptOutputs {
    PointerSink* pointer = nullptr;
    const ScreenLocator* locator = nullptr;
    ScreenshotTaker* screenshots = nullptr;
    std::function<void()> quit;  // a quit step: close the game as a player would
    std::function<void(ScriptKey)> key;     // a key step: what the host does with that key
    std::function<void(bool focused)> focus;  // a focus step: the window's focus lost or back
};

class ScriptPlayer {
public:
    enum class State { Playing, Finished, Quit, Failed };

    ScriptPlayer(Script script, ScriptOutputs outputs);

    // Runs the steps due at the start of this frame; now is unscaled seconds since
    // playback began (0 at the first frame) and never goes back.
    void Advance(double now);

    // Whether Advance(now) may take a screenshot (of the frame ticked before
    // it): a host draws the frames nobody looks at only then. A drag counts as
    // ending on time and a step whose path fails as going on, so it never says
    // no to a screenshot that comes.
    bool ScreenshotDueBy(double now) const;

    State state() const { return state_; }
    bool done() const { return state_ != State::Playing; }
    bool failed() const { return state_ == State::Failed; }
    // Index (from 0) of the step running or next to run; steps().size() once all ran.
    std::size_t nextStep() const { return index_; }
    const Script& script() const { return script_; }

private:
    // Resolves a step's target; false (after logging) when playback must stop.
    bool Resolve(const ScriptTarget& target, std::optional<glm::vec2>& position);
    void Send(PointerPhase phase, const std::optional<glm::vec2>& position);
    void Fail(const std::string& message);
    bool RunDrag(const ScriptStep& step, double now);  // true once its last event went out

    Script script_;
    ScriptOutputs outputs_;
    State state_ = State::Playing;
    std::size_t index_ = 0;
    double clock_ = 0.0;  // script time at which the next step is due

    bool tapUpPending_ = false;
    std::optional<glm::vec2> tapPosition_;

    bool dragging_ = false;  // a timed drag is under way
    int dragSent_ = 0;
    double dragStartTime_ = 0.0;
    glm::vec2 dragFrom_{0.0f, 0.0f};
    std::optional<glm::vec2> dragTo_;

    std::optional<glm::vec2> lastPosition_;  // where the last pointer event was
    std::set<std::string> unplacedPaths_;    // warned about once each
};

}  // namespace engine
