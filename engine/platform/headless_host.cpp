#include "engine/platform/headless_host.h"

#include <chrono>
#include <cmath>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/frame_loop.h"
#include "engine/platform/frame_time_log.h"

namespace engine {

HeadlessHost::HeadlessHost(World& world)
    : world_(world), defaultLocator_(std::make_unique<WorldPathLocator>(world)), locator_(defaultLocator_.get()) {}

HeadlessHost::~HeadlessHost() = default;

HeadlessHost::Result HeadlessHost::Run(const Limit& limit) {
    FrameLoop::Limit frames;
    if (limit.frames) {
        frames.frames = std::max(*limit.frames, 0);
    } else if (limit.seconds) {
        // The tolerance keeps 2.0 s at 120 frames despite rounding in the product.
        frames.frames = static_cast<std::int64_t>(std::ceil(*limit.seconds / kFrameSeconds - 1e-6));
    } else if (!script_) {
        frames.frames = static_cast<std::int64_t>(std::ceil(kDefaultRunSeconds / kFrameSeconds - 1e-6));
    }
    FrameLoop loop(world_, pause_, {pointer_, locator_, screenshots_, save_, script_, recordFile_}, frames);
    loop_ = &loop;
    FrameTimeLog log;
    if (!frameLogFile_.empty()) log.Open(frameLogFile_);
    // The clock is computed, not summed, so a long run keeps its frames on the 1/60 s grid.
    for (bool more = true; more;) {
        const auto begin = std::chrono::steady_clock::now();
        const std::int64_t ran = loop.frames();
        more = loop.Step(static_cast<double>(ran) * kFrameSeconds, static_cast<float>(kFrameSeconds));
        // The step that finds the run over runs no frame.
        if (log.open() && loop.frames() > ran)
            log.Add(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    }
    const bool logWritten = log.Close();
    loop_ = nullptr;
    Result result = loop.Finish();
    result.frameLogFailed = !logWritten;
    return result;
}

}  // namespace engine
