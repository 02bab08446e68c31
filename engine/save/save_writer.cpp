#include "engine/save/save_writer.h"

#include <fcntl.h>     // open
#include <signal.h>    // sigaction, SIGXFSZ
#include <unistd.h>    // write, fsync, close, unlink

#include <cerrno>
#include <cstdio>   // rename
#include <cstring>  // strerror

#include "engine/core/format.h"

// Threads exist everywhere but in the browser build (no pthreads there).
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define KESTOVA_SAVE_WRITER_THREAD 0
#else
#define KESTOVA_SAVE_WRITER_THREAD 1
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText() { return std::strerror(errno); }

// Writes all bytes, retrying after signals and short writes.
bool WriteAll(int fd, const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// A write past the file-size limit (a quota, ulimit -f) raises SIGXFSZ, whose
// default action kills the process without a word. Ignored, the write fails
// with EFBIG and the save is reported like any other failed write. A handler
// someone else installed is left alone.
void IgnoreFileSizeSignal() {
    static const bool done = [] {
        struct sigaction current {};
        if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
            struct sigaction ignore {};
            ignore.sa_handler = SIG_IGN;
            sigemptyset(&ignore.sa_mask);
            ::sigaction(SIGXFSZ, &ignore, nullptr);
        }
        return true;
    }();
    (void)done;
}

// A new file of our own: O_EXCL refuses anything already there, a planted
// link included (with O_CREAT | O_EXCL the last component is never followed),
// so the bytes cannot land outside the folder or in a file someone else holds
// open. Something left in the way (by a write that was killed) is removed
// once: unlink takes away a link itself, never its target.
int CreateFresh(const fs::path& tmp) {
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(tmp.c_str(), kFlags, 0644);
    if (fd < 0 && errno == EEXIST && ::unlink(tmp.c_str()) == 0) fd = ::open(tmp.c_str(), kFlags, 0644);
    return fd;
}

}  // namespace

// The whole text goes to a temporary file that is made durable before it is
// renamed over the target: rename is atomic, so a crash at any instant leaves
// either the old file or the new one. The directory is synced last so the
// rename itself survives a power cut.
bool WriteFileAtomically(const fs::path& target, const std::string& text, std::string& error) {
    IgnoreFileSizeSignal();
    fs::path tmp = target;
    tmp += ".tmp";
    int fd = CreateFresh(tmp);
    if (fd < 0) {
        error = Format("cannot create '{0}': {1}", tmp.string(), ErrnoText());
        return false;
    }
    bool ok = WriteAll(fd, text);
    if (!ok) error = Format("cannot write '{0}': {1}", tmp.string(), ErrnoText());
    if (ok && ::fsync(fd) != 0) {
        error = Format("cannot sync '{0}': {1}", tmp.string(), ErrnoText());
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        error = Format("cannot close '{0}': {1}", tmp.string(), ErrnoText());
        ok = false;
    }
    if (ok && std::rename(tmp.c_str(), target.c_str()) != 0) {
        error = Format("cannot replace '{0}': {1}", target.string(), ErrnoText());
        ok = false;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    // Some file systems refuse to sync a directory; the file itself is complete.
    int dir = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

SaveWriter::~SaveWriter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();  // Run writes what is waiting before it ends
}

void SaveWriter::Write(const Job& job) {
    std::string error;
    const bool ok = WriteFileAtomically(job.target, job.text, error);
    std::lock_guard<std::mutex> lock(mutex_);
    lastFailed_ = !ok;
    finished_ = job.ticket;
    if (!ok) errors_.push_back(std::move(error));
}

std::uint64_t SaveWriter::Submit(fs::path target, std::string text) {
    std::uint64_t ticket = 0;
#if KESTOVA_SAVE_WRITER_THREAD
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ticket = ++submitted_;
        waiting_ = Job{std::move(target), std::move(text), ticket};  // an older text not yet taken is superseded
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
#else
    ticket = ++submitted_;
    Write(Job{std::move(target), std::move(text), ticket});
#endif
    return ticket;
}

std::uint64_t SaveWriter::submitted() {
    std::lock_guard<std::mutex> lock(mutex_);
    return submitted_;
}

std::uint64_t SaveWriter::finished() {
    std::lock_guard<std::mutex> lock(mutex_);
    return finished_;
}

void SaveWriter::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return waiting_ || stop_; });
        if (!waiting_) return;  // stopping, and nothing left to write
        Job job = std::move(*waiting_);
        waiting_.reset();
        busy_ = true;
        lock.unlock();
        Write(job);
        lock.lock();
        busy_ = false;
        done_.notify_all();
    }
}

bool SaveWriter::Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return !waiting_ && !busy_; });
    return !lastFailed_;
}

std::vector<std::string> SaveWriter::TakeErrors() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> taken;
    taken.swap(errors_);
    return taken;
}

bool SaveWriter::lastFailed() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lastFailed_;
}

}  // namespace engine
