/*
 * Runs the game one frame at a time for a host, which calls Step until it returns false and then
 * Finish. A step checks the limits, takes the host's input, plays the script, ticks the world
 * through the pause and lets the host draw. Host and script send pointer events to the same sink,
 * so a recording holds both.
 */
#include "engine/platform/frame_loop.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/draw_list_2d.h"

namespace engine {

// setup_ is initialised before recording_ and sink_, which read it. sink_ may point at recording_
// and the script callbacks capture this, so the object must stay where it was built.
FrameLoop::FrameLoop(World& world, GamePause& pause, Setup setup, Limit limit)
    : world_(world),
      pause_(pause),
      setup_(std::move(setup)),
      limit_(limit),
      recording_(recorder_, setup_.pointer, clock_),
      sink_(setup_.recordFile.empty() ? setup_.pointer : &recording_) {
    if (setup_.script)
        player_.emplace(*setup_.script, ScriptOutputs{sink_, setup_.locator, setup_.screenshots,
                                                      [this] { RequestQuit(); },
                                                      [this](ScriptKey key) {
                                                          if (key == ScriptKey::Pause) pause_.TogglePlayerPause();
                                                          else pause_.PressBack();
                                                      },
                                                      [this](bool focused) {
                                                          pause_.SetFocused(focused);
                                                          // Losing the focus saves, as the window does.
                                                          if (!focused && setup_.save) setup_.save();
                                                      }});
}

bool FrameLoop::Step(double clock, float frameSeconds, const HostFrame& host) {
    if (over_) return false;
    // Checked before anything runs: with a limit of 3 frames, the fourth call returns false
    // without a tick.
    if ((limit_.frames && result_.frames >= *limit_.frames) || (limit_.seconds && clock >= *limit_.seconds)) {
        over_ = true;
        return false;
    }
    clock_ = clock;
    world_.MakeCurrent();
    if (host.input) host.input(sink_);
    bool lastFrame = false;
    if (player_) {
        player_->Advance(clock);
        if (player_->failed()) {
            over_ = true;
            return false;
        }
        lastFrame = limit_.endWithScript && !limit_.frames && !limit_.seconds && player_->done();
    }
    // A quit asked for by now, between frames or by the input or script above, ends the run before
    // the world ticks; one made during the tick or the draw lets this frame finish.
    if (quitRequested_) {
        over_ = true;
        return false;
    }
    // The 2D list holds one frame; until the next tick it keeps the last one for screenshots.
    // A frame the host does not draw is listed only when a screenshot at the next frame's
    // start may show it: nobody looks at it otherwise.
    DrawList2D::Main().SetWanted(host.draw || (player_ && setup_.screenshots &&
                                               player_->ScreenshotDueBy(clock + static_cast<double>(frameSeconds))));
    const bool ticked = pause_.Frame(world_, frameSeconds);
    ++result_.frames;
    if (host.draw) host.draw(ticked);
    // The frame in which the script finishes is still ticked and drawn, so what its last step did
    // can be seen.
    if (quitRequested_ || lastFrame) over_ = true;
    return !over_;
}

const FrameLoop::Result& FrameLoop::Finish() {
    if (finished_) return result_;
    finished_ = true;
    over_ = true;
    // The last step may have switched listing off on this shared list, so it is switched back on
    // for whoever uses it next.
    DrawList2D::Main().SetWanted(true);
    result_.quit = quitRequested_;
    result_.scriptFailed = player_ && player_->failed();
    if (player_ && !player_->done())
        LogInfo(Format("[Script] {0}: run ended after {1} frames with {2} of {3} steps played", setup_.script->source,
                       result_.frames, player_->nextStep(), setup_.script->steps.size()));
    if (setup_.save) setup_.save();
    if (!setup_.recordFile.empty()) result_.recordFailed = !recorder_.Save(setup_.recordFile);
    return result_;
}

}  // namespace engine
