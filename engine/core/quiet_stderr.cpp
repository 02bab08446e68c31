#include "engine/core/quiet_stderr.h"

#include <cstdio>

// The browser build has no probing noise, and its stderr is the page's console.
#if (defined(__unix__) || defined(__APPLE__)) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <unistd.h>
#define KESTOVA_POSIX 1
#endif

namespace engine {

QuietStderr::QuietStderr() {
#ifdef KESTOVA_POSIX
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    if (saved_ < 0) return;
    int null = open("/dev/null", O_WRONLY);
    if (null < 0 || dup2(null, STDERR_FILENO) < 0) {
        if (null >= 0) close(null);
        close(saved_);
        saved_ = -1;
        return;
    }
    close(null);
#endif
}

QuietStderr::~QuietStderr() {
#ifdef KESTOVA_POSIX
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
#endif
}

}  // namespace engine
