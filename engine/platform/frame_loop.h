#pragma once
// One frame of the game, the same for every host: the window calls Step in its
// own loop, the headless host on a fixed 1/60 s grid, the browser from its
// animation-frame callback. A step plays the input script due by the frame's
// clock, ticks the world through the pause, then lets the host draw. The run's
// end (limit, quit, script error, script finished) is decided here too, and
// Finish saves and writes the recording whichever way the run ended.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/platform/game_pause.h"
#include "engine/platform/input_recorder.h"
#include "engine/platform/input_script.h"
#include "engine/platform/pointer.h"
#include "engine/platform/script_player.h"

namespace engine {

class World;

class FrameLoop {
public:
    struct Limit {
        std::optional<std::int64_t> frames;
        std::optional<double> seconds;  // on the clock the host passes to Step
        // A run with a script and no limit ends one frame after the script's last step.
        bool endWithScript = true;
    };
    struct Setup {
        PointerSink* pointer = nullptr;
        const ScreenLocator* locator = nullptr;
        ScreenshotTaker* screenshots = nullptr;
        std::function<void()> save;
        std::optional<Script> script;
        std::string recordFile;  // where the pointer input goes as a script at the end (empty: nowhere)
    };
    struct Result {
        std::int64_t frames = 0;    // frames ticked (or shown paused)
        bool quit = false;          // a quit was asked for (script step or RequestQuit)
        bool scriptFailed = false;  // the script stopped on an error
        bool recordFailed = false;  // the recording could not be written
        bool frameLogFailed = false;  // the frame log could not be written
        bool ok() const { return !scriptFailed && !recordFailed && !frameLogFailed; }
    };
    // What a host does around the world's tick: poll its input before, draw after.
    struct HostFrame {
        std::function<void(PointerSink*)> input;  // events go to the sink given (it records when asked)
        std::function<void(bool ticked)> draw;
    };

    FrameLoop(World& world, GamePause& pause, Setup setup, Limit limit);
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // One frame at clock (unscaled seconds since the run began, never going back)
    // lasting frameSeconds; false once the run is over (Step then does nothing).
    bool Step(double clock, float frameSeconds, const HostFrame& host = {});
    // Asked during a frame, that frame completes; asked between frames, no further frame runs.
    void RequestQuit() { quitRequested_ = true; }
    bool over() const { return over_; }
    std::int64_t frames() const { return result_.frames; }
    // Saves and writes the recording; once, however the run ended. Later calls return the same result.
    const Result& Finish();
    // The sink a host hands its pointer events to (the recorder's when recording).
    PointerSink* sink() { return sink_; }

private:
    World& world_;
    GamePause& pause_;
    Setup setup_;
    Limit limit_;
    double clock_ = 0.0;
    InputRecorder recorder_;
    RecordingPointerSink recording_;
    PointerSink* sink_;
    std::optional<ScriptPlayer> player_;
    bool quitRequested_ = false;
    bool over_ = false;
    bool finished_ = false;
    Result result_;
};

}  // namespace engine
