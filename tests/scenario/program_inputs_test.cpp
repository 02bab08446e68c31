// The kestova program itself, run headless with inputs that once crashed or
// hung it: each run must end by itself, in time, with the exit code that
// tells what went wrong (2 a bad option, 1 a run that could not go on) and a
// message saying why, never by a signal.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "common/game_program.h"

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    bool finished = false;  // false: still running at the deadline (killed)
    int signal = 0;         // the signal that ended it, if any
    int exitCode = -1;
    std::string output;     // stdout and stderr
};

// Runs the program with args (output through a pipe, which no file-size limit
// applies to); rlimitFileSize > 0 caps the size of the files it writes, as a
// full disk or a quota would.
ProgramRun RunProgram(const std::vector<std::string>& args, rlim_t rlimitFileSize = 0) {
    std::optional<long> limit;
    if (rlimitFileSize > 0) limit = static_cast<long>(rlimitFileSize);
    testing_support::GameProgram program(args, {.workingDir = {}, .fileSizeLimit = limit});
    ProgramRun run;
    run.finished = program.WaitFor(std::chrono::seconds(30));
    if (run.finished && program.signaled()) run.signal = program.signal();
    if (run.finished && program.exited()) run.exitCode = program.exitCode();
    run.output = program.Output();
    return run;
}

struct ProgramCase {
    const char* label;
    std::vector<std::string> args;  // "{dir}" is replaced by the case's own folder
    int exitCode;
    const char* says;               // fragment of the output
    void (*prepare)(const fs::path& dir) = nullptr;
    rlim_t fileSizeLimit = 0;
};

// Test names and failure messages show the case by its label.
void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.label; }

class ProgramInputs : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(ProgramInputs, end_in_time_with_the_exit_code_and_a_message) {
    const char* base = std::getenv("KESTOVA_TEST_TMP");
    const fs::path dir = fs::path(base && *base ? base : "/tmp") / "program" /
                         (std::string(GetParam().label) + "." + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "save");
    if (GetParam().prepare) GetParam().prepare(dir);
    std::vector<std::string> args;
    for (std::string arg : GetParam().args) {
        if (auto at = arg.find("{dir}"); at != std::string::npos) arg.replace(at, 5, dir.string());
        args.push_back(arg);
    }

    ProgramRun run = RunProgram(args, GetParam().fileSizeLimit);
    ASSERT_TRUE(run.finished) << "still running after 30 s\n" << run.output;
    ASSERT_EQ(run.signal, 0) << "ended by signal " << run.signal << " (" << strsignal(run.signal) << ")\n"
                             << run.output;
    EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.output;
    EXPECT_NE(run.output.find(GetParam().says), std::string::npos) << run.output;
    fs::remove_all(dir);
}

void WriteScript(const fs::path& dir, const char* text) { std::ofstream(dir / "script.json") << text; }

INSTANTIATE_TEST_SUITE_P(
    Runs, ProgramInputs,
    ::testing::Values(
        ProgramCase{"seconds_far_too_large", {"--headless", "--seconds", "1e300", "--save-dir", "{dir}/save"}, 2,
                    "--seconds needs at most"},
        ProgramCase{"seconds_beyond_what_frames_can_count", {"--headless", "--seconds=1e10", "--save-dir", "{dir}/save"},
                    2, "--seconds needs at most"},
        ProgramCase{"scene_that_does_not_exist",
                    {"--headless", "--frames", "5", "--scene", "no/such/scene", "--save-dir", "{dir}/save"}, 1,
                    "no/such/scene"},
        ProgramCase{"script_number_out_of_range",
                    {"--headless", "--script", "{dir}/script.json", "--save-dir", "{dir}/save"}, 1,
                    "number 1e400 is out of range",
                    [](const fs::path& dir) { WriteScript(dir, R"([{"wait": 1e400}])"); }},
        ProgramCase{"script_wait_longer_than_any_run",
                    {"--headless", "--script", "{dir}/script.json", "--save-dir", "{dir}/save"}, 1,
                    "'wait' needs 0 to",
                    [](const fs::path& dir) { WriteScript(dir, R"([{"wait": 1e300}])"); }},
        ProgramCase{"save_file_is_a_fifo", {"--headless", "--frames", "5", "--save-dir", "{dir}/save"}, 1,
                    "is a FIFO",
                    [](const fs::path& dir) { ::mkfifo((dir / "save/save.json").c_str(), 0644); }},
        ProgramCase{"save_file_is_a_directory", {"--headless", "--frames", "5", "--save-dir", "{dir}/save"}, 1,
                    "is a directory",
                    [](const fs::path& dir) { fs::create_directories(dir / "save/save.json"); }},
        ProgramCase{"version", {"--version", "--headless"}, 0, "kestova " KESTOVA_VERSION "\n"},
        // A script is a plain file of bounded size: a FIFO would hold start-up, a device never ends.
        ProgramCase{"script_is_a_fifo", {"--headless", "--script", "{dir}/fifo", "--save-dir", "{dir}/save"}, 1,
                    "a script must be a regular file",
                    [](const fs::path& dir) { ::mkfifo((dir / "fifo").c_str(), 0644); }},
        ProgramCase{"script_is_an_endless_device",
                    {"--headless", "--script", "/dev/zero", "--save-dir", "{dir}/save"}, 1,
                    "a script must be a regular file"},
        ProgramCase{"script_larger_than_any_recording",
                    {"--headless", "--script", "{dir}/script.json", "--save-dir", "{dir}/save"}, 1,
                    "the script is larger than",
                    [](const fs::path& dir) {
                        WriteScript(dir, "[");
                        fs::resize_file(dir / "script.json", 17u << 20);  // sparse: no real 17 MB written
                    }},
        // Output that cannot be written whole fails the run, saying so.
        ProgramCase{"recording_to_a_full_disk",
                    {"--headless", "--frames", "5", "--record", "/dev/full", "--save-dir", "{dir}/save"}, 1,
                    "[Recorder] cannot write the recorded input to '/dev/full'"},
        ProgramCase{"frame_log_to_a_full_disk",
                    {"--headless", "--frames", "5", "--frame-log", "/dev/full", "--save-dir", "{dir}/save"}, 1,
                    "the frame log /dev/full could not be written completely"},
        ProgramCase{"frame_log_in_a_missing_folder",
                    {"--headless", "--frames", "5", "--frame-log", "{dir}/no/such/log.txt", "--save-dir", "{dir}/save"},
                    1, "cannot write the frame log"},
        // A save folder that cannot be made: the game plays on in memory, says why, and the exit code tells.
        ProgramCase{"save_dir_below_a_file",
                    {"--headless", "--frames", "5", "--save-dir", "{dir}/plain/save"}, 1,
                    "the progress of this run could not be saved",
                    [](const fs::path& dir) { std::ofstream(dir / "plain") << "x"; }},
        // The save on the way out hits the limit: the run still ends by itself, with 1.
        ProgramCase{"save_over_the_file_size_limit", {"--headless", "--frames", "5", "--save-dir", "{dir}/save"}, 1,
                    "[Save] Save failed", nullptr, 16}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
