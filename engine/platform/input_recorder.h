#pragma once
// Records pointer events with their times and turns them into an input script:
// each event becomes a down, drag or up step at its pixel position, with a wait
// step for the time between events. Played back at the same frame rate, the
// script gives the same events at the same frames.
#include <string>
#include <vector>

#include "engine/platform/input_script.h"
#include "engine/platform/pointer.h"

namespace engine {

class InputRecorder {
public:
    struct Entry {
        double time;  // unscaled seconds since recording began
        PointerEvent event;
    };

    // Events must come in time order; an earlier time than the last is taken as the last.
    void Add(double time, const PointerEvent& event);
    void Clear() { entries_.clear(); }
    const std::vector<Entry>& entries() const { return entries_; }

    // The recording as a script (waits between events; none before a first event at 0).
    Script ToScript(std::string source = "recording") const;
    // Writes the script as JSON; false (after logging with "[Recorder]") when the file cannot be written.
    bool Save(const std::string& path) const;

private:
    std::vector<Entry> entries_;
};

// Passes every event on to a sink and records it, with the time from a clock the
// host keeps current (unscaled seconds since the run began).
class RecordingPointerSink : public PointerSink {
public:
    RecordingPointerSink(InputRecorder& recorder, PointerSink* next, const double& clock)
        : recorder_(recorder), next_(next), clock_(clock) {}
    void OnPointerEvent(const PointerEvent& event) override {
        recorder_.Add(clock_, event);
        if (next_) next_->OnPointerEvent(event);
    }

private:
    InputRecorder& recorder_;
    PointerSink* next_;
    const double& clock_;
};

}  // namespace engine
