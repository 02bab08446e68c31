/*
 * Writes each frame's time to a text file as the run goes and keeps the times in memory for a
 * closing summary. Open starts a log, Add appends to it, and Close adds the summary and reports
 * whether the file came out whole. The destructor calls Close, so a log left open still gets its
 * summary.
 */
#include "engine/platform/frame_time_log.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <numeric>

#include "engine/core/format.h"
#include "engine/core/log.h"

namespace engine {

namespace {
// The smallest time at least `percent` of the frames keep to (nearest rank).
double Percentile(const std::vector<double>& sorted, double percent) {
    // With 10 frames, 95% gives rank 10 (9.5 rounded up), which is index 9. The list must not be
    // empty; the caller returns early in that case.
    const auto rank = static_cast<std::size_t>(std::ceil(percent / 100.0 * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

std::string Millis(double ms) { return Format("{0}", std::round(ms * 10.0) / 10.0); }
}  // namespace

FrameTimeSummary SummarizeFrameTimes(std::vector<double> seconds) {
    FrameTimeSummary s;
    if (seconds.empty()) return s;
    std::sort(seconds.begin(), seconds.end());
    s.frames = static_cast<std::int64_t>(seconds.size());
    const double total = std::accumulate(seconds.begin(), seconds.end(), 0.0);
    // Total frames over total time, not the mean of the single rates: frames of 10 ms and 30 ms
    // give 2 / 0.04 = 50 fps.
    s.fps = total > 0.0 ? static_cast<double>(s.frames) / total : 0.0;
    s.medianMs = Percentile(seconds, 50.0) * 1000.0;
    s.p95Ms = Percentile(seconds, 95.0) * 1000.0;
    s.p99Ms = Percentile(seconds, 99.0) * 1000.0;
    return s;
}

std::string FrameTimeSummaryLine(const FrameTimeSummary& s) {
    return Format("{0} frames, {1} fps; frame time median {2} ms, 95% {3} ms, 99% {4} ms", s.frames,
                  Millis(s.fps), Millis(s.medianMs), Millis(s.p95Ms), Millis(s.p99Ms));
}

FrameTimeLog::~FrameTimeLog() { Close(); }

bool FrameTimeLog::Open(const std::string& path) {
    // Finishes an earlier log first; failed_ is cleared afterwards because Close may set it.
    Close();
    failed_ = false;
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        LogError(Format("[Host] cannot write the frame log {0}: {1}", path, std::strerror(errno)));
        failed_ = true;
        return false;
    }
    path_ = path;
    seconds_.clear();
    std::fputs("# frame time in ms, one frame a line\n", file_);
    return true;
}

void FrameTimeLog::Add(double seconds) {
    if (!file_) return;
    seconds_.push_back(seconds);
    std::fprintf(file_, "%.3f\n", seconds * 1000.0);
}

bool FrameTimeLog::Close() {
    // With no file open, this is true if none was asked for and false if the last Open or Close
    // failed.
    if (!file_) return !failed_;
    const std::string line = FrameTimeSummaryLine(SummarizeFrameTimes(seconds_));
    std::fprintf(file_, "# %s\n", line.c_str());
    bool written = std::ferror(file_) == 0;
    // Buffered lines reach the disk only here: a full disk fails the close.
    written = std::fclose(file_) == 0 && written;
    file_ = nullptr;
    if (written) {
        LogInfo(Format("[Host] {0} (frame log {1})", line, path_));
    } else {
        LogError(Format("[Host] the frame log {0} could not be written completely: {1}; {2}", path_,
                        std::strerror(errno), line));
        failed_ = true;
    }
    return written;
}

}  // namespace engine
