#pragma once
// Frame times of a run (--frame-log FILE): each frame's time in milliseconds,
// one a line, and a summary (fps, median, 95th and 99th percentile) at the end
// of the file and in the log. The window host logs the time from one shown
// frame to the next (what a player sees); the headless host logs the time each
// frame takes to run, since nothing paces it.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace engine {

struct FrameTimeSummary {
    std::int64_t frames = 0;
    double fps = 0.0;  // frames divided by their summed time
    double medianMs = 0.0, p95Ms = 0.0, p99Ms = 0.0;
};

// Nearest-rank percentiles of the times (seconds); all zero without a frame.
FrameTimeSummary SummarizeFrameTimes(std::vector<double> seconds);
// "240 frames, 59.8 fps; frame time median 16.7 ms, 95% 17.9 ms, 99% 20.1 ms"
std::string FrameTimeSummaryLine(const FrameTimeSummary& summary);

class FrameTimeLog {
public:
    FrameTimeLog() = default;
    ~FrameTimeLog();
    FrameTimeLog(const FrameTimeLog&) = delete;
    FrameTimeLog& operator=(const FrameTimeLog&) = delete;

    // Opens (truncates) the file; false, after a "[Host]" warning, when it cannot be written.
    bool Open(const std::string& path);
    bool open() const { return file_ != nullptr; }
    void Add(double seconds);
    // Writes the summary to the file and the log, then closes it. False when the log was asked for and
    // could not be written whole (it never opened, or a write or the last flush failed: a full disk).
    bool Close();

private:
    std::FILE* file_ = nullptr;
    std::string path_;
    std::vector<double> seconds_;
    bool failed_ = false;
};

}  // namespace engine
