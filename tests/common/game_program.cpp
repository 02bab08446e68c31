/*
 * Starts a program with fork and exec, and gathers its stdout and stderr through one pipe that a
 * reader thread drains into output_. Ended, Kill and WaitFor all turn on reaped_: once waitpid has
 * delivered the status, the pid is neither waited for nor signalled again, as the system may reuse
 * it. The reader stops at the end of the pipe, so it is joined only after the child has been
 * reaped.
 */
#include "game_program.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace testing_support {

GameProgram::GameProgram(std::vector<std::string> args, const ProgramOptions& launch) {
    std::vector<std::string> argv{launch.program.empty() ? std::string(KESTOVA_PROGRAM) : launch.program.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    // These pointers lead into the strings of argv, so argv must be complete before this loop and
    // stay unchanged until exec.
    std::vector<char*> cargv;
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        reaped_ = true;
        output_ = "cannot make a pipe";
        return;
    }
    std::fflush(nullptr);  // the child must not flush the parent's buffered output again
    pid_ = ::fork();
    if (pid_ == 0) {
        // Child: only async-signal-safe calls until exec.
        ::dup2(pipeEnds[1], 1);
        ::dup2(pipeEnds[1], 2);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        // The codes tell the failures apart in exitCode: 126 for the working directory, 127 for
        // exec. _exit leaves out the exit handlers and stream buffers inherited from the parent.
        if (!launch.workingDir.empty() && ::chdir(launch.workingDir.c_str()) != 0) ::_exit(126);
        // Set after the fork, so the limit binds the child alone; it survives exec.
        if (launch.fileSizeLimit) {
            rlimit limit{static_cast<rlim_t>(*launch.fileSizeLimit), RLIM_INFINITY};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::execv(cargv[0], cargv.data());
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    if (pid_ < 0) {
        ::close(pipeEnds[0]);
        // Keeps Kill from running with pid_ at -1, which kill reads as every process it may
        // signal.
        reaped_ = true;
        output_ = "cannot fork";
        return;
    }
    // Drained all along, so a chatty program never blocks on a full pipe.
    reader_ = std::thread([this, fd = pipeEnds[0]] {
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
            if (n > 0) {
                std::lock_guard<std::mutex> lock(outputMutex_);
                output_.append(buffer, static_cast<std::size_t>(n));
            }
        ::close(fd);
    });
}

GameProgram::~GameProgram() {
    // Must come before the join: the reader sees the end of the pipe only when the child's write
    // end closes.
    Kill();
    if (reader_.joinable()) reader_.join();
}

bool GameProgram::Ended() {
    if (reaped_) return true;
    // With WNOHANG, waitpid returns 0 while the child still runs, so this never blocks.
    if (::waitpid(pid_, &status_, WNOHANG) == pid_) reaped_ = true;
    return reaped_;
}

void GameProgram::Kill() {
    if (reaped_) return;
    ::kill(pid_, SIGKILL);
    while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
    }
    reaped_ = true;
}

bool GameProgram::WaitFor(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    // Ended is asked before the clock, so a program that is already over counts as in time even
    // with a limit of zero.
    while (!Ended()) {
        if (std::chrono::steady_clock::now() > end) {
            Kill();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

bool GameProgram::exited() const { return reaped_ && WIFEXITED(status_); }
// Meaningful only while exited() is true; signal() depends on signaled() in the same way.
int GameProgram::exitCode() const { return WEXITSTATUS(status_); }
bool GameProgram::signaled() const { return reaped_ && WIFSIGNALED(status_); }
int GameProgram::signal() const { return WTERMSIG(status_); }

bool GameProgram::WaitForOutput(const std::string& text, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    std::size_t from = 0;  // where the text could still begin
    for (;;) {
        const bool ended = Ended();  // asked first: what it printed before it ended is still looked at
        {
            std::lock_guard<std::mutex> lock(outputMutex_);
            if (output_.find(text, from) != std::string::npos) return true;
            // Keeps the last size - 1 characters in the search, since a match may straddle two
            // reads: with 12 characters of output and a text of 5, the next search starts at 8.
            if (output_.size() >= text.size()) from = output_.size() - text.size() + 1;
        }
        if (ended || std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

const std::string& GameProgram::Output() {
    // The pipe ends with the program (it starts no children of its own).
    if (reaped_ && reader_.joinable()) reader_.join();
    // After the join nothing appends any more, so the complete text can be read without the lock.
    return output_;
}

}  // namespace testing_support
