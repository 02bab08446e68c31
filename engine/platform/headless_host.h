#pragma once
// Runs a world without a window at a fixed frame time of 1/60 s, so the same
// options and script always give the same frames and the same results. Plays an
// input script, records the pointer input if asked, and saves on the way out.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/frame_loop.h"
#include "engine/platform/game_pause.h"
#include "engine/platform/input_script.h"
#include "engine/platform/pointer.h"
#include "engine/platform/script_player.h"

namespace engine {

class World;

class HeadlessHost {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    // Length of a run given neither a frame count, a time nor a script.
    static constexpr double kDefaultRunSeconds = 3.0;

    struct Limit {
        std::optional<int> frames;      // wins over seconds when both are set
        std::optional<double> seconds;  // rounded up to whole frames
    };

    using Result = FrameLoop::Result;

    explicit HeadlessHost(World& world);
    ~HeadlessHost();

    // Where pointer events of the script go (the interface's input, once it exists).
    void SetPointerSink(PointerSink* sink) { pointer_ = sink; }
    // How object paths in the script are aimed; by default a WorldPathLocator of the world.
    void SetScreenLocator(const ScreenLocator* locator) { locator_ = locator; }
    void SetScreenshotTaker(ScreenshotTaker* taker) { screenshots_ = taker; }
    // Called once on the way out, however the run ends (the save store's Save()).
    void SetSave(std::function<void()> save) { save_ = std::move(save); }
    void SetScript(Script script) { script_ = std::move(script); }
    // Writes the pointer events of the run to this file as a script at the end.
    void SetRecordFile(std::string path) { recordFile_ = std::move(path); }
    // Writes the time each frame takes to run to this file (FrameTimeLog); nothing paces a headless frame.
    void SetFrameLog(std::string path) { frameLogFile_ = std::move(path); }

    // Ends the run as a player closing the game would: asked during a frame, that
    // frame completes; asked between frames (a quit step), no further frame runs.
    void RequestQuit() {
        if (loop_) loop_->RequestQuit();
    }

    // Runs frames until the limit, a quit, or a script error. Without frames or
    // seconds it runs until the script ends, or kDefaultRunSeconds without one.
    Result Run(const Limit& limit);

private:
    World& world_;
    std::unique_ptr<WorldPathLocator> defaultLocator_;
    PointerSink* pointer_ = nullptr;
    const ScreenLocator* locator_ = nullptr;
    ScreenshotTaker* screenshots_ = nullptr;
    std::function<void()> save_;
    std::optional<Script> script_;
    std::string recordFile_;
    std::string frameLogFile_;
    FrameLoop* loop_ = nullptr;  // the run under way
    GamePause pause_;            // frames run through it as in the window; script key and focus steps pause it
};

}  // namespace engine
