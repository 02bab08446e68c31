#pragma once
// The save file's disk work: the atomic write of a whole file, and the writer
// thread that does it off the game thread, so a save costs the game only its
// serialisation (write, fsync and rename take milliseconds on phone flash).
//
//     SaveWriter writer;
//     writer.Submit(path, text);       // returns at once; written in the background
//     bool ok = writer.Wait();         // every text handed over is on disk (or failed)
//     for (auto& e : writer.TakeErrors()) LogError(e);   // on the caller's thread
//
// Each text is a whole file, so a text still waiting when a newer one comes is
// replaced by it: the file always ends as the last text handed over. One
// writer per file; Submit, Wait and TakeErrors are for one thread (the game's).
// The destructor writes what is still waiting, then joins the thread.
// The browser build has no threads: there Submit writes before it returns.
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// Writes text to target through target.tmp, made durable before it is renamed
// over target (then the folder is synced): a crash at any instant leaves the
// old file or the new one. The temporary file is created afresh, never opened
// through a link or reused. error receives the failing step.
bool WriteFileAtomically(const std::filesystem::path& target, const std::string& text, std::string& error);

class SaveWriter {
public:
    SaveWriter() = default;
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    // Hands a whole file's text over for writing; does no disk work itself.
    // Returns its ticket: the texts are numbered 1, 2, 3... in order.
    std::uint64_t Submit(std::filesystem::path target, std::string text);
    // The ticket of the last text whose write has ended (0 before any): every
    // text up to it is on disk, or in a later text on disk, unless lastFailed().
    std::uint64_t finished();
    // The ticket of the last text handed over (0 before any).
    std::uint64_t submitted();
    // Blocks until everything handed over is written; true when the last write succeeded.
    bool Wait();
    // The failures of writes since the last call ("cannot sync '...': ..."), oldest first.
    std::vector<std::string> TakeErrors();
    // True when the last write that ended failed (false before any write).
    bool lastFailed();

private:
    struct Job {
        std::filesystem::path target;
        std::string text;
        std::uint64_t ticket = 0;
    };
    void Write(const Job& job);  // the disk work and its bookkeeping (under no lock)
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;   // a job came, or the writer is to stop
    std::condition_variable done_;   // a job ended
    std::optional<Job> waiting_;     // the newest text not yet taken
    bool busy_ = false;              // the thread is writing a text
    bool stop_ = false;
    bool lastFailed_ = false;
    std::uint64_t submitted_ = 0;
    std::uint64_t finished_ = 0;
    std::vector<std::string> errors_;
    std::thread thread_;             // started by the first Submit
};

}  // namespace engine
