#include "engine/platform/headless_host.h"

#include <cmath>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/input_recorder.h"
#include "engine/render/draw_list_2d.h"

namespace engine {

HeadlessHost::HeadlessHost(World& world)
    : world_(world), defaultLocator_(std::make_unique<WorldPathLocator>(world)), locator_(defaultLocator_.get()) {}

HeadlessHost::~HeadlessHost() = default;

HeadlessHost::Result HeadlessHost::Run(const Limit& limit) {
    std::optional<std::int64_t> frameLimit;
    if (limit.frames) {
        frameLimit = std::max(*limit.frames, 0);
    } else if (limit.seconds) {
        // The tolerance keeps 2.0 s at 120 frames despite rounding in the product.
        frameLimit = static_cast<std::int64_t>(std::ceil(*limit.seconds / kFrameSeconds - 1e-6));
    } else if (!script_) {
        frameLimit = static_cast<std::int64_t>(std::ceil(kDefaultRunSeconds / kFrameSeconds - 1e-6));
    }

    double clock = 0.0;  // unscaled seconds at the start of the current frame
    InputRecorder recorder;
    RecordingPointerSink recording(recorder, pointer_, clock);
    PointerSink* sink = recordFile_.empty() ? pointer_ : &recording;

    std::optional<ScriptPlayer> player;
    if (script_) player.emplace(*script_, ScriptOutputs{sink, locator_, screenshots_, [this] { RequestQuit(); }});

    Result result;
    quitRequested_ = false;
    world_.MakeCurrent();
    const float frameSeconds = static_cast<float>(kFrameSeconds);
    for (std::int64_t frame = 0; !frameLimit || frame < *frameLimit; ++frame) {
        // Computed, not summed, so a long run keeps its frames on the 1/60 s grid.
        clock = static_cast<double>(frame) * kFrameSeconds;
        bool lastFrame = false;
        if (player) {
            player->Advance(clock);
            if (player->failed()) break;
            // Without a limit the run ends with the script, after one frame for its last events.
            lastFrame = !frameLimit && player->done();
        }
        if (quitRequested_) break;
        // The 2D list holds one frame; until the next Tick it keeps the last one for screenshots,
        // and nobody looks at it otherwise: only a frame a screenshot may follow is listed.
        DrawList2D::Main().SetWanted(screenshots_ && player &&
                                     player->ScreenshotDueBy(static_cast<double>(frame + 1) * kFrameSeconds));
        pause_.Frame(world_, frameSeconds);
        ++result.frames;
        if (quitRequested_ || lastFrame) break;
    }

    DrawList2D::Main().SetWanted(true);
    result.quit = quitRequested_;
    result.scriptFailed = player && player->failed();
    if (player && !player->done())
        LogInfo(Format("[Script] {0}: run ended after {1} frames with {2} of {3} steps played", script_->source,
                       result.frames, player->nextStep(), script_->steps.size()));
    if (save_) save_();
    if (!recordFile_.empty()) result.recordFailed = !recorder.Save(recordFile_);
    return result;
}

}  // namespace engine
