#pragma once
// The kestova program of this build run as a child process, for tests that
// start, kill and starve the real program. Its stdout and stderr are read
// through a pipe, which no file-size limit applies to.
//
//     testing_support::GameProgram game({"--headless", "--frames", "5"});
//     bool ended = game.WaitFor(std::chrono::seconds(30));   // killed when not
//     EXPECT_TRUE(game.exited() && game.exitCode() == 0) << game.Output();
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

struct ProgramOptions {
    std::filesystem::path program;      // another program of this build (a tool); empty: the game
    std::filesystem::path workingDir;   // where relative paths (screenshots) land; empty: this process's
    std::optional<long> fileSizeLimit;  // RLIMIT_FSIZE in bytes, as a full disk or a quota stops writes
};

// Started by the constructor; killed by the destructor if it still runs.
class GameProgram {
public:
    // args come after the program name.
    explicit GameProgram(std::vector<std::string> args, const ProgramOptions& options = {});
    ~GameProgram();
    GameProgram(const GameProgram&) = delete;
    GameProgram& operator=(const GameProgram&) = delete;

    // True once the program has ended by itself (it is then reaped).
    bool Ended();
    // SIGKILL now, and reap.
    void Kill();
    // True when it ended by itself within the limit; otherwise it is killed.
    bool WaitFor(std::chrono::milliseconds limit);

    bool exited() const;    // ended through exit...
    int exitCode() const;   // ...with this code
    bool signaled() const;  // ended by a signal...
    int signal() const;     // ...this one
    // Everything it printed; complete once it has ended or been killed.
    const std::string& Output();
    // Waits, while it runs, until its output holds the text (true), it ends, or the limit passes.
    bool WaitForOutput(const std::string& text, std::chrono::milliseconds limit);

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
    int status_ = 0;
    std::string output_;
    std::mutex outputMutex_;  // the reader appends while WaitForOutput looks
    std::thread reader_;
};

}  // namespace testing_support
