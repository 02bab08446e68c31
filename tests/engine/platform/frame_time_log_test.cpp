/*
 * Checks the statistics of frame times and the text log built on them. SummarizeFrameTimes takes
 * seconds and gives milliseconds, with frames per second as the frame count over the total time.
 * FrameTimeLog is opened, fed one time per frame, and ends its file with the summary when it is
 * closed, here by its destructor. A refused open leaves it closed.
 */
#include "engine/platform/frame_time_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <cstdlib>

namespace {

// An unset variable gives null, in which case GoogleTest's own temporary folder is used.
std::filesystem::path TempFile(const std::string& name) {
    const char* dir = std::getenv("KESTOVA_TEST_TMP");
    std::filesystem::path base = dir ? dir : testing::TempDir();
    std::filesystem::create_directories(base);
    return base / name;
}

TEST(FrameTimeSummary, PercentilesAreNearestRankOfTheSortedTimes) {
    struct Case {
        const char* name;
        std::vector<double> ms;
        double fps, median, p95, p99;
    };
    std::vector<double> hundred;  // 1..100 ms, shuffled order must not matter
    for (int i = 100; i >= 1; --i) hundred.push_back(i);
    std::vector<double> steadyWithHitch(99, 16.0);
    steadyWithHitch.push_back(116.0);  // one frame in a hundred drops: the 99th still keeps to 16
    // Nearest rank takes entry ceil(p * n) of the sorted times: with two frames the median is
    // entry 1 (10 ms) and the 95% entry ceil(1.9) = 2 (30 ms).
    const Case cases[] = {
        {"none", {}, 0, 0, 0, 0},
        {"one", {20}, 50, 20, 20, 20},
        {"even count takes the lower middle", {10, 30}, 50, 10, 30, 30},
        {"one to a hundred", hundred, 100.0 / 5050.0 * 1000.0, 50, 95, 99},
        {"steady with one hitch", steadyWithHitch, 100.0 / 1700.0 * 1000.0, 16, 16, 16},
    };
    for (const Case& c : cases) {
        std::vector<double> seconds;
        for (double ms : c.ms) seconds.push_back(ms / 1000.0);
        const engine::FrameTimeSummary s = engine::SummarizeFrameTimes(seconds);
        EXPECT_EQ(s.frames, static_cast<std::int64_t>(c.ms.size())) << c.name;
        EXPECT_NEAR(s.fps, c.fps, 1e-9) << c.name;
        EXPECT_NEAR(s.medianMs, c.median, 1e-9) << c.name;
        EXPECT_NEAR(s.p95Ms, c.p95, 1e-9) << c.name;
        EXPECT_NEAR(s.p99Ms, c.p99, 1e-9) << c.name;
    }
}

TEST(FrameTimeLog, WritesOneLinePerFrameAndTheSummaryLast) {
    const std::filesystem::path file = TempFile("frame_time_log.txt");
    {
        engine::FrameTimeLog log;
        ASSERT_TRUE(log.Open(file.string()));
        for (double ms : {16.0, 17.0, 50.0}) log.Add(ms / 1000.0);
    }  // closed on the way out
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // One line precedes the three frames and the summary follows them. Their 83 ms in total give 3
    // / 0.083 = 36.1 fps.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], "16.000");
    EXPECT_EQ(lines[3], "50.000");
    EXPECT_EQ(lines[4], "# 3 frames, 36.1 fps; frame time median 17 ms, 95% 50 ms, 99% 50 ms");
}

TEST(FrameTimeLog, AnUnwritableFileIsRefusedAndAddingDoesNothing) {
    engine::FrameTimeLog log;
    EXPECT_FALSE(log.Open("/nonexistent-folder/frames.txt"));
    EXPECT_FALSE(log.open());
    log.Add(0.016);
    log.Close();
}

}  // namespace
