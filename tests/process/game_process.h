#pragma once
// Runs the real game program (the kestova binary of this build) as a child
// process: headless, with a save folder and a script, its output kept in files.
// The tests of this folder start it, kill it, starve it and compare its files.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace game_process {

// A fresh folder per test under $KESTOVA_TEST_TMP (set by CTest) or /tmp; removed afterwards.
class TestDir {
public:
    TestDir();
    ~TestDir();
    TestDir(const TestDir&) = delete;
    TestDir& operator=(const TestDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& text);

// A script of tests/process/scripts by file name.
std::filesystem::path Script(const std::string& name);

struct Launch {
    std::vector<std::string> args;         // after the program name
    std::filesystem::path workingDir;      // where relative screenshot paths land; empty: this process's
    std::filesystem::path output;          // stdout and stderr go here (required)
    std::optional<long> fileSizeLimit;     // RLIMIT_FSIZE in bytes, as a full disk would stop writes
};

// The game started in the background.
class Game {
public:
    explicit Game(const Launch& launch);
    ~Game();  // kills it if it still runs
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    pid_t pid() const { return pid_; }
    // True when the process has ended by itself (reaped).
    bool Ended();
    void Kill();  // SIGKILL and reap
    // Waits for the end up to the limit (then kills it); the exit status as from waitpid.
    int Wait(std::chrono::milliseconds limit);

    bool exited() const;    // ended by itself through exit
    int exitCode() const;   // when exited()
    bool killed() const;    // ended by a signal
    int signal() const;

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
    int status_ = 0;
};

// Runs the game to its end (at most the limit) and returns its exit status as from waitpid.
int RunToEnd(const Launch& launch, std::chrono::milliseconds limit = std::chrono::seconds(120));

// What a save file shows of the player's progress.
struct SavedProgress {
    bool readable = false;  // a JSON save file of this game's layout
    bool complete = false;  // the level, coin and audio records are all there with their fields
    int level = 0;
    int coins = 0;
    std::string problem;  // why not readable or not complete
};
SavedProgress ReadProgress(const std::filesystem::path& saveFile);

// Lines of the game's output that report a problem with the save ("warning: [Save] ...", "error: [Save] ...").
std::vector<std::string> SaveProblems(const std::string& output);

// Standard headless arguments: --headless --save-dir DIR [--script FILE] plus extra.
std::vector<std::string> HeadlessArgs(const std::filesystem::path& saveDir, const std::filesystem::path& script,
                                      std::vector<std::string> extra = {});

}  // namespace game_process
