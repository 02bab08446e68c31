/*
 * Runs a script's steps against the time the host passes in, sending pointer events, keys, focus
 * changes, screenshots and quits to the outputs. Advance works through the steps that are due, and
 * the script clock moves by the steps' own lengths rather than by frame times. Taps and drags can
 * span frames, so their progress is kept in members and the step index stays on them until they
 * end. ScreenshotDueBy repeats the same walk on local copies, so a change to the timing in one
 * must be made in the other.
 */
#include "engine/platform/script_player.h"

#include <algorithm>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

namespace {
// Frame times are sums of floats; this absorbs their rounding when comparing with
// the script clock (far below a frame, far above the rounding of an hour of play).
constexpr double kTimeTolerance = 1e-6;
}  // namespace

ScreenLocation WorldPathLocator::Locate(std::string_view path) const {
    ScreenLocation location;
    location.found = world_.Find(path) != nullptr;
    return location;
}

ScriptPlayer::ScriptPlayer(Script script, ScriptOutputs outputs)
    : script_(std::move(script)), outputs_(std::move(outputs)) {}

// The index stays on the failing step; the message counts from 1, so index 0 is logged as step 1.
void ScriptPlayer::Fail(const std::string& message) {
    LogError(Format("[Script] {0}: step {1}: {2}", script_.source, index_ + 1, message));
    state_ = State::Failed;
}

// True with an empty position means the object exists but has no known place: the caller goes on
// and Send drops the event. False comes only after Fail has stopped playback.
bool ScriptPlayer::Resolve(const ScriptTarget& target, std::optional<glm::vec2>& position) {
    position.reset();
    if (target.pixel) {
        position = target.pixel;
        return true;
    }
    if (!outputs_.locator) {
        Fail(Format("cannot aim at '{0}': no screen locator in this host", target.path));
        return false;
    }
    ScreenLocation location = outputs_.locator->Locate(target.path);
    if (!location.found) {
        Fail(Format("no object at path '{0}'", target.path));
        return false;
    }
    position = location.centre;
    // The insert succeeds only the first time a path is seen, which keeps a repeated step from
    // warning again.
    if (!position && unplacedPaths_.insert(target.path).second)
        LogWarning(Format("[Script] {0}: step {1}: '{2}' has no known screen position (needs rendering); "
                          "its pointer events are skipped",
                          script_.source, index_ + 1, target.path));
    return true;
}

void ScriptPlayer::Send(PointerPhase phase, const std::optional<glm::vec2>& position) {
    if (!position) return;
    // Remembered even without a sink, as the next drag starts from here.
    lastPosition_ = position;
    if (outputs_.pointer) outputs_.pointer->OnPointerEvent({phase, *position});
}

// Events are spread evenly and the last falls on the end: a 0.4 s drag with 4 events sends them
// 0.1, 0.2, 0.3 and 0.4 s after its start, at a quarter, half, three quarters and all of the way.
// A late frame sends all those overdue in one go. False means either not finished or failed; the
// caller returns in both cases.
bool ScriptPlayer::RunDrag(const ScriptStep& step, double now) {
    if (!dragging_) {
        if (!Resolve(step.target, dragTo_)) return false;
        dragging_ = true;
        dragSent_ = 0;
        dragStartTime_ = clock_;
        // Without an earlier pointer position the drag has nowhere to come from: it stays on its target.
        dragFrom_ = lastPosition_.value_or(dragTo_.value_or(glm::vec2(0.0f)));
    }
    const int count = step.dragEvents;
    while (dragSent_ < count) {
        double fraction = static_cast<double>(dragSent_ + 1) / count;
        if (dragStartTime_ + step.seconds * fraction > now + kTimeTolerance) return false;
        ++dragSent_;
        // Without a target position the event is still counted, so the drag takes just as long.
        if (dragTo_) Send(PointerPhase::Drag, dragFrom_ + (*dragTo_ - dragFrom_) * static_cast<float>(fraction));
    }
    dragging_ = false;
    // Measured from the start and not from now, so a late frame does not delay the steps that
    // follow.
    clock_ = dragStartTime_ + step.seconds;
    return true;
}

bool ScriptPlayer::ScreenshotDueBy(double now) const {
    if (state_ != State::Playing) return false;
    // Advance's walk, without its effects.
    std::size_t i = index_;
    double clock = clock_;
    bool dragging = dragging_;
    // The index still points at the tap whose up is owed; step past it and move the clock as
    // Advance will.
    if (tapUpPending_) {
        ++i;
        clock = std::max(clock, now);
    }
    for (; i < script_.steps.size(); ++i) {
        const ScriptStep& step = script_.steps[i];
        if (!dragging && clock > now + kTimeTolerance) return false;
        switch (step.kind) {
            case ScriptStepKind::Wait: clock += step.seconds; break;
            case ScriptStepKind::Down:
            case ScriptStepKind::Up:
            case ScriptStepKind::Key:
            case ScriptStepKind::Focus: break;
            case ScriptStepKind::Drag: {
                const double start = dragging ? dragStartTime_ : clock;
                // A drag that ends after this frame holds back everything behind it, a screenshot
                // included.
                if (start + step.seconds > now + kTimeTolerance) return false;
                clock = start + step.seconds;
                dragging = false;
                break;
            }
            case ScriptStepKind::Screenshot: return true;
            case ScriptStepKind::Tap:  // the steps after a tap wait for the next frame
            case ScriptStepKind::Quit: return false;
        }
    }
    return false;
}

void ScriptPlayer::Advance(double now) {
    if (state_ != State::Playing) return;
    if (tapUpPending_) {
        tapUpPending_ = false;
        // Second half of a tap begun in an earlier call. The clock is brought up to this frame, so
        // a tap at 1.0 s whose up goes out at 1.02 s lets a following 0.5 s wait end at 1.52 s.
        Send(PointerPhase::Up, tapPosition_);
        clock_ = std::max(clock_, now);
        ++index_;
    }
    while (state_ == State::Playing && index_ < script_.steps.size()) {
        const ScriptStep& step = script_.steps[index_];
        if (!dragging_ && clock_ > now + kTimeTolerance) return;  // not due yet
        std::optional<glm::vec2> position;
        switch (step.kind) {
            case ScriptStepKind::Wait:
                // A wait only moves the due time of the next step: from clock 2.0 a 0.5 s wait
                // gives 2.5, even if this frame runs at 2.01.
                clock_ += step.seconds;
                break;
            case ScriptStepKind::Down:
            case ScriptStepKind::Up:
                if (!Resolve(step.target, position)) return;
                Send(step.kind == ScriptStepKind::Down ? PointerPhase::Down : PointerPhase::Up, position);
                break;
            case ScriptStepKind::Tap:
                // Kept in a member so that the up lands where the down did, even if the object has
                // moved by then.
                if (!Resolve(step.target, tapPosition_)) return;
                Send(PointerPhase::Down, tapPosition_);
                tapUpPending_ = true;
                return;  // the up and the steps after it come next frame
            case ScriptStepKind::Drag:
                // The index is left on the drag, so the next call resumes it.
                if (!RunDrag(step, now)) return;
                break;
            case ScriptStepKind::Screenshot:
                if (outputs_.screenshots)
                    outputs_.screenshots->TakeScreenshot(step.file);
                else
                    LogWarning("[Script] screenshots need rendering (not available in this build)");
                break;
            case ScriptStepKind::Key:
                if (outputs_.key) outputs_.key(step.key);
                break;
            case ScriptStepKind::Focus:
                if (outputs_.focus) outputs_.focus(step.focused);
                break;
            case ScriptStepKind::Quit:
                // Index and state are settled before the callback, so a host that looks at the
                // player from there finds it done.
                ++index_;
                state_ = State::Quit;
                if (outputs_.quit) outputs_.quit();
                return;
        }
        ++index_;
    }
    if (state_ == State::Playing) state_ = State::Finished;
}

}  // namespace engine
