/*
 * Keeps pointer events in time order, then converts them into script steps and writes those out as
 * JSON. Add fills the list; Save runs ToScript and WriteScript over it and leaves the list as it
 * was, so recording can go on afterwards.
 */
#include "engine/platform/input_recorder.h"

#include <algorithm>
#include <fstream>

#include "engine/core/format.h"
#include "engine/core/log.h"

namespace engine {

void InputRecorder::Add(double time, const PointerEvent& event) {
    if (!entries_.empty()) time = std::max(time, entries_.back().time);
    entries_.push_back({time, event});
}

Script InputRecorder::ToScript(std::string source) const {
    Script script;
    script.source = std::move(source);
    double previous = 0.0;
    for (const Entry& entry : entries_) {
        // Waits are gaps, not absolute times: events at 0, 0.5, 0.5 and 0.75 give waits of 0.5 and
        // 0.25, with none between the two at 0.5.
        if (entry.time > previous) {
            ScriptStep wait;
            wait.kind = ScriptStepKind::Wait;
            wait.seconds = entry.time - previous;
            script.steps.push_back(wait);
            previous = entry.time;
        }
        ScriptStep step;
        step.kind = entry.event.phase == PointerPhase::Down   ? ScriptStepKind::Down
                    : entry.event.phase == PointerPhase::Drag ? ScriptStepKind::Drag
                                                              : ScriptStepKind::Up;
        // Only the pixel is set; the path stays empty.
        step.target.pixel = entry.event.position;
        script.steps.push_back(step);
    }
    return script;
}

bool InputRecorder::Save(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << WriteScript(ToScript(path));
    // The text sits in the stream's buffer until the close: a full disk fails there.
    if (out.is_open()) out.close();
    if (!out) {
        LogError(Format("[Recorder] cannot write the recorded input to '{0}'", path));
        return false;
    }
    return true;
}

}  // namespace engine
